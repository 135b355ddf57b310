package java.lang;

public final class Integer extends Number implements Comparable<Integer> {
    public Integer(int value) { throw new RuntimeException("Stub!"); }
    public static Integer valueOf(int value) { throw new RuntimeException("Stub!"); }
    public int intValue() { throw new RuntimeException("Stub!"); }
    public long longValue() { throw new RuntimeException("Stub!"); }
    public float floatValue() { throw new RuntimeException("Stub!"); }
    public double doubleValue() { throw new RuntimeException("Stub!"); }
    public int compareTo(Integer other) { throw new RuntimeException("Stub!"); }
}
