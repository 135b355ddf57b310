package java.lang;

public class RuntimeException extends Exception {
    public RuntimeException() { throw new RuntimeException("Stub!"); }
    public RuntimeException(String message) { throw new RuntimeException("Stub!"); }
}
