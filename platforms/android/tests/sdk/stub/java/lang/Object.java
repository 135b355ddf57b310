package java.lang;

public class Object {
    public Object() { }
    public boolean equals(Object obj) { throw new RuntimeException("Stub!"); }
    public int hashCode() { throw new RuntimeException("Stub!"); }
    public String toString() { throw new RuntimeException("Stub!"); }
    public final Class<?> getClass() { throw new RuntimeException("Stub!"); }
}
