package android.view;

public abstract class ViewGroup extends View {
    public ViewGroup(android.content.Context context) { super(null); throw new RuntimeException("Stub!"); }
    public void addView(View child) { throw new RuntimeException("Stub!"); }
}
