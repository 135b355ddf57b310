package android.view;
public abstract class LayoutInflater {
    protected LayoutInflater(android.content.Context context) { throw new RuntimeException("Stub!"); }
    public static LayoutInflater from(android.content.Context context) { throw new RuntimeException("Stub!"); }
    public View inflate(int resource, ViewGroup root) { throw new RuntimeException("Stub!"); }
}
