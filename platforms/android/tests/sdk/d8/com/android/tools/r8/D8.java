// The test SDK's D8: a stand-in that hands D8's arguments to the dx bridge. "--lib" and "--release"
// have no dx counterpart and are dropped; the output folder becomes dx's output file (one dex) or
// folder (with a main-dex list, which turns multi-dex on).
package com.android.tools.r8;

import java.io.File;
import java.util.ArrayList;
import java.util.List;

public final class D8 {
    private D8() {}

    public static void main(String[] args) throws Exception {
        List<String> dx = new ArrayList<>();
        List<String> inputs = new ArrayList<>();
        dx.add("--dex");
        String output = ".";
        String mainDexList = null;
        for (int i = 0; i < args.length; ++i) {
            switch (args[i]) {
                case "--debug": dx.add("--debug"); break;
                case "--release": break;
                case "--lib": ++i; break;
                case "--output": output = args[++i]; break;
                case "--main-dex-list": mainDexList = args[++i]; break;
                default: inputs.add(args[i]);
            }
        }
        if (mainDexList != null) {
            dx.add("--multi-dex");
            dx.add("--main-dex-list=" + mainDexList);
            dx.add("--output=" + output);
        } else {
            dx.add("--output=" + new File(output, "classes.dex").getPath());
        }
        dx.addAll(inputs);
        quarr.testsdk.DxBridge.main(dx.toArray(new String[0]));
    }
}
