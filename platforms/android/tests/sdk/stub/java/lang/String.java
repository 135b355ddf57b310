package java.lang;

public final class String implements java.io.Serializable, Comparable<String>, CharSequence {
    public String() { throw new RuntimeException("Stub!"); }
    public int length() { throw new RuntimeException("Stub!"); }
    public char charAt(int index) { throw new RuntimeException("Stub!"); }
    public CharSequence subSequence(int start, int end) { throw new RuntimeException("Stub!"); }
    public int compareTo(String other) { throw new RuntimeException("Stub!"); }
    public boolean equals(Object other) { throw new RuntimeException("Stub!"); }
    public static String valueOf(Object value) { throw new RuntimeException("Stub!"); }
    public static String valueOf(int value) { throw new RuntimeException("Stub!"); }
    public String toUpperCase() { throw new RuntimeException("Stub!"); }
}
