package java.lang;

public final class Class<T> {
    private Class() { }
    public String getName() { throw new RuntimeException("Stub!"); }
}
