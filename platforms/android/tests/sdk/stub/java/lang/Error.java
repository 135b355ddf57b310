package java.lang;

public class Error extends Throwable {
    public Error() { throw new RuntimeException("Stub!"); }
    public Error(String message) { throw new RuntimeException("Stub!"); }
}
