package java.lang;

public final class Float extends Number implements Comparable<Float> {
    public Float(float value) { throw new RuntimeException("Stub!"); }
    public static Float valueOf(float value) { throw new RuntimeException("Stub!"); }
    public int intValue() { throw new RuntimeException("Stub!"); }
    public long longValue() { throw new RuntimeException("Stub!"); }
    public float floatValue() { throw new RuntimeException("Stub!"); }
    public double doubleValue() { throw new RuntimeException("Stub!"); }
    public int compareTo(Float other) { throw new RuntimeException("Stub!"); }
}
