// The test SDK's dx: Debian's dx reads class files up to Java 7. This bridge copies its class inputs
// (folders and jars) with the class-file version lowered from 52 to 51 and runs Debian's dx on the
// copies with the other arguments unchanged. A class that uses a Java 8 construct (invokedynamic,
// method handles or types, an interface method with code) is refused by name, since dx could not
// translate it.
package quarr.testsdk;

import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.List;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

public final class DxBridge {
    private static final int JAVA_7 = 51;
    private static final int JAVA_8 = 52;

    private DxBridge() {}

    public static void main(String[] args) throws Exception {
        File work = Files.createTempDirectory("quarr-dx-bridge").toFile();
        // dx ends the process itself on failure, so the copies go when the process does.
        Runtime.getRuntime().addShutdownHook(new Thread(() -> delete(work)));
        try {
            List<String> dxArgs = new ArrayList<>();
            int input = 0;
            for (String arg : args) {
                if (arg.startsWith("-")) {
                    dxArgs.add(arg);
                    continue;
                }
                File copy = new File(work, "input" + (input++));
                copy.mkdirs();
                File source = new File(arg);
                if (source.isDirectory()) copyFolder(source, copy, "");
                else copyJar(source, copy);
                dxArgs.add(copy.getPath());
            }
            // The tests make dx split small programs into several dex files.
            String maxIndex = System.getenv("QUARR_TEST_DX_MAX_INDEX");
            if (maxIndex != null && dxArgs.contains("--multi-dex") && !dxArgs.isEmpty())
                dxArgs.add(1, "--set-max-idx-number=" + maxIndex);
            com.android.dx.command.Main.main(dxArgs.toArray(new String[0]));
        } catch (RefusedClass refused) {
            System.err.println("dx bridge: " + refused.getMessage());
            System.exit(2);
        }
    }

    private static final class RefusedClass extends Exception {
        RefusedClass(String message) { super(message); }
    }

    private static void copyFolder(File folder, File target, String prefix) throws IOException, RefusedClass {
        File[] entries = folder.listFiles();
        if (entries == null) return;
        for (File entry : entries) {
            String name = prefix + entry.getName();
            if (entry.isDirectory()) copyFolder(entry, target, name + "/");
            else if (name.endsWith(".jar")) copyJar(entry, target);
            else if (name.endsWith(".class")) {
                try (InputStream in = new FileInputStream(entry)) { write(target, name, lowered(name, in.readAllBytes())); }
            }
        }
    }

    private static void copyJar(File jar, File target) throws IOException, RefusedClass {
        try (ZipFile zip = new ZipFile(jar)) {
            Enumeration<? extends ZipEntry> entries = zip.entries();
            while (entries.hasMoreElements()) {
                ZipEntry entry = entries.nextElement();
                if (entry.isDirectory() || !entry.getName().endsWith(".class")) continue;
                try (InputStream in = zip.getInputStream(entry)) {
                    write(target, entry.getName(), lowered(entry.getName(), in.readAllBytes()));
                }
            }
        }
    }

    private static void write(File target, String name, byte[] bytes) throws IOException {
        File file = new File(target, name);
        file.getParentFile().mkdirs();
        Files.write(file.toPath(), bytes);
    }

    // The class with its major version 52 written as 51, after the check for Java 8 constructs.
    private static byte[] lowered(String name, byte[] bytes) throws IOException, RefusedClass {
        if (bytes.length < 8) return bytes;
        int major = ((bytes[6] & 0xff) << 8) | (bytes[7] & 0xff);
        if (major > JAVA_8) throw new RefusedClass(name + ": class file version " + major + " is newer than Java 8");
        if (major == JAVA_8) {
            String construct = java8Construct(bytes);
            if (construct != null) throw new RefusedClass(name + " uses " + construct + ", which dx cannot translate");
            bytes = bytes.clone();
            bytes[6] = 0;
            bytes[7] = (byte) JAVA_7;
        }
        return bytes;
    }

    // The Java 8 construct the class uses, or null.
    private static String java8Construct(byte[] bytes) throws IOException {
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(bytes));
        in.skipBytes(8);
        int count = in.readUnsignedShort();
        String[] utf8 = new String[count];
        for (int i = 1; i < count; ++i) {
            int tag = in.readUnsignedByte();
            switch (tag) {
                case 1: utf8[i] = in.readUTF(); break;
                case 3: case 4: case 9: case 10: case 11: case 12: in.skipBytes(4); break;
                case 5: case 6: in.skipBytes(8); ++i; break;
                case 7: case 8: in.skipBytes(2); break;
                case 15: return "a method handle";
                case 16: return "a method type";
                case 18: return "invokedynamic (a lambda or method reference)";
                default: throw new IOException("unknown constant pool tag " + tag);
            }
        }
        int access = in.readUnsignedShort();
        in.skipBytes(4);
        in.skipBytes(2 * in.readUnsignedShort());
        skipMembers(in, utf8, false);
        if ((access & 0x0200) != 0 && skipMembers(in, utf8, true)) return "an interface method with code";
        return null;
    }

    // Skips fields or methods; with methods true, tells whether a method other than <clinit> has code.
    private static boolean skipMembers(DataInputStream in, String[] utf8, boolean methods) throws IOException {
        boolean code = false;
        int members = in.readUnsignedShort();
        for (int m = 0; m < members; ++m) {
            in.skipBytes(2);
            String name = utf8[in.readUnsignedShort()];
            in.skipBytes(2);
            int attributes = in.readUnsignedShort();
            for (int a = 0; a < attributes; ++a) {
                String attribute = utf8[in.readUnsignedShort()];
                in.skipBytes(in.readInt());
                if (methods && "Code".equals(attribute) && !"<clinit>".equals(name)) code = true;
            }
        }
        return code;
    }

    private static void delete(File file) {
        File[] entries = file.listFiles();
        if (entries != null) for (File entry : entries) delete(entry);
        file.delete();
    }
}
