package java.lang;

public final class Byte extends Number implements Comparable<Byte> {
    public Byte(byte value) { throw new RuntimeException("Stub!"); }
    public static Byte valueOf(byte value) { throw new RuntimeException("Stub!"); }
    public byte byteValue() { throw new RuntimeException("Stub!"); }
    public int intValue() { throw new RuntimeException("Stub!"); }
    public long longValue() { throw new RuntimeException("Stub!"); }
    public float floatValue() { throw new RuntimeException("Stub!"); }
    public double doubleValue() { throw new RuntimeException("Stub!"); }
    public int compareTo(Byte other) { throw new RuntimeException("Stub!"); }
}
