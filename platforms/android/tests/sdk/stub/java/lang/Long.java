package java.lang;

public final class Long extends Number implements Comparable<Long> {
    public Long(long value) { throw new RuntimeException("Stub!"); }
    public static Long valueOf(long value) { throw new RuntimeException("Stub!"); }
    public int intValue() { throw new RuntimeException("Stub!"); }
    public long longValue() { throw new RuntimeException("Stub!"); }
    public float floatValue() { throw new RuntimeException("Stub!"); }
    public double doubleValue() { throw new RuntimeException("Stub!"); }
    public int compareTo(Long other) { throw new RuntimeException("Stub!"); }
}
