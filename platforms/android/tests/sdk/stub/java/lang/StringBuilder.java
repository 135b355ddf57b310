package java.lang;

public final class StringBuilder implements java.io.Serializable, CharSequence {
    public StringBuilder() { throw new RuntimeException("Stub!"); }
    public StringBuilder(String text) { throw new RuntimeException("Stub!"); }
    public StringBuilder append(Object value) { throw new RuntimeException("Stub!"); }
    public StringBuilder append(String value) { throw new RuntimeException("Stub!"); }
    public StringBuilder append(int value) { throw new RuntimeException("Stub!"); }
    public StringBuilder append(long value) { throw new RuntimeException("Stub!"); }
    public StringBuilder append(char value) { throw new RuntimeException("Stub!"); }
    public StringBuilder append(boolean value) { throw new RuntimeException("Stub!"); }
    public StringBuilder append(double value) { throw new RuntimeException("Stub!"); }
    public int length() { throw new RuntimeException("Stub!"); }
    public char charAt(int index) { throw new RuntimeException("Stub!"); }
    public CharSequence subSequence(int start, int end) { throw new RuntimeException("Stub!"); }
    public String toString() { throw new RuntimeException("Stub!"); }
}
