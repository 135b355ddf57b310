package java.lang;

public final class Boolean implements java.io.Serializable, Comparable<Boolean> {
    public Boolean(boolean value) { throw new RuntimeException("Stub!"); }
    public static Boolean valueOf(boolean value) { throw new RuntimeException("Stub!"); }
    public boolean booleanValue() { throw new RuntimeException("Stub!"); }
    public int compareTo(Boolean other) { throw new RuntimeException("Stub!"); }
}
