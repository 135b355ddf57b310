package java.lang;

public final class Character implements java.io.Serializable, Comparable<Character> {
    public Character(char value) { throw new RuntimeException("Stub!"); }
    public static Character valueOf(char value) { throw new RuntimeException("Stub!"); }
    public char charValue() { throw new RuntimeException("Stub!"); }
    public int compareTo(Character other) { throw new RuntimeException("Stub!"); }
}
