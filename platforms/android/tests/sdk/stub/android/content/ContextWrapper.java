package android.content;

public class ContextWrapper extends Context {
    public ContextWrapper(Context base) { throw new RuntimeException("Stub!"); }
    protected void attachBaseContext(Context base) { throw new RuntimeException("Stub!"); }
}
