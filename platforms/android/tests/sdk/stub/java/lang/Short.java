package java.lang;

public final class Short extends Number implements Comparable<Short> {
    public Short(short value) { throw new RuntimeException("Stub!"); }
    public static Short valueOf(short value) { throw new RuntimeException("Stub!"); }
    public short shortValue() { throw new RuntimeException("Stub!"); }
    public int intValue() { throw new RuntimeException("Stub!"); }
    public long longValue() { throw new RuntimeException("Stub!"); }
    public float floatValue() { throw new RuntimeException("Stub!"); }
    public double doubleValue() { throw new RuntimeException("Stub!"); }
    public int compareTo(Short other) { throw new RuntimeException("Stub!"); }
}
