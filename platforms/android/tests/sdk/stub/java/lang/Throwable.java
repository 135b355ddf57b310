package java.lang;

public class Throwable extends Object implements java.io.Serializable {
    public Throwable() { throw new RuntimeException("Stub!"); }
    public Throwable(String message) { throw new RuntimeException("Stub!"); }
}
