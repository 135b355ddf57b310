package java.lang;

public final class Double extends Number implements Comparable<Double> {
    public Double(double value) { throw new RuntimeException("Stub!"); }
    public static Double valueOf(double value) { throw new RuntimeException("Stub!"); }
    public int intValue() { throw new RuntimeException("Stub!"); }
    public long longValue() { throw new RuntimeException("Stub!"); }
    public float floatValue() { throw new RuntimeException("Stub!"); }
    public double doubleValue() { throw new RuntimeException("Stub!"); }
    public int compareTo(Double other) { throw new RuntimeException("Stub!"); }
}
