package android.widget;

public class FrameLayout extends android.view.ViewGroup {
    public FrameLayout(android.content.Context context) { super(null); throw new RuntimeException("Stub!"); }
}
