// Holds a precompiled header that the test binaries share; it does nothing when run.
int main() { return 0; }
