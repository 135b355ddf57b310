package java.lang;

public class Exception extends Throwable {
    public Exception() { throw new RuntimeException("Stub!"); }
    public Exception(String message) { throw new RuntimeException("Stub!"); }
}
