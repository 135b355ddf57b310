package android.widget;

public class TextView extends android.view.View {
    public TextView(android.content.Context context) { super(null); throw new RuntimeException("Stub!"); }
    public void setText(CharSequence text) { throw new RuntimeException("Stub!"); }
}
