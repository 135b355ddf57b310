package java.lang;

public class AssertionError extends Error {
    public AssertionError() { throw new RuntimeException("Stub!"); }
    public AssertionError(Object detail) { throw new RuntimeException("Stub!"); }
}
