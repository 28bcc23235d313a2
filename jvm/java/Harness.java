// JVM test of the message bridge: the game sends a message with parameters, the Java class
// receives the exact envelope and answers at once through the native method, and the registered
// selector runs on its target in the next frame, not inside the send. Exits 1 on any mismatch.
import com.quillbrook.SunnyLagoonStylings.AndroidNDKHelper;

import java.util.ArrayList;
import java.util.List;

public final class Harness {
    static native void nativeSetUp();
    static native void nativeSend();
    static native void nativeRunFrames(int frames);
    static native String nativeSelectorLog();
    static native void nativeTearDown();

    // What the game sends: compact, ASCII only, non-ASCII as \\u escapes (a surrogate pair above U+FFFF).
    static final String EXPECTED_ENVELOPE =
        "{\"calling_method_name\":\"loadAdMobInterstitial\","
        + "\"calling_method_params\":{\"bundleid\":\"loadADMob\",\"who\":\"caf\\u00e9 \\ud83d\\ude00\"}}";
    // The answer carries real non-ASCII characters, one of them above U+FFFF.
    static final String ANSWER =
        "{\"calling_method_name\":\"onCloseReturn\",\"calling_method_params\":{\"who\":\"caf\u00e9 \uD83D\uDE00\",\"n\":42}}";
    static final String EXPECTED_SELECTOR_LOG = "onCloseReturn who=caf\u00e9 \uD83D\uDE00 n=42 frame=1";

    static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAIL: " + what);
            failures++;
        }
    }

    public static void main(String[] args) {
        System.loadLibrary("sls_jvm_harness");
        nativeSetUp();

        List<String> received = new ArrayList<>();
        AndroidNDKHelper.setReceiver(envelope -> {
            received.add(envelope);
            AndroidNDKHelper.CPPNativeCallHandler(ANSWER);
            check(nativeSelectorLog().isEmpty(), "the selector ran inside the send");
        });

        nativeSend();
        check(received.size() == 1, "expected one envelope, got " + received.size());
        if (!received.isEmpty()) {
            check(EXPECTED_ENVELOPE.equals(received.get(0)),
                  "envelope\n  got      " + received.get(0) + "\n  expected " + EXPECTED_ENVELOPE);
        }
        check(nativeSelectorLog().isEmpty(), "the selector ran before the next frame");

        nativeRunFrames(1);
        String log = nativeSelectorLog();
        check(EXPECTED_SELECTOR_LOG.equals(log),
              "selector log\n  got      " + log + "\n  expected " + EXPECTED_SELECTOR_LOG);

        nativeRunFrames(2);
        check(EXPECTED_SELECTOR_LOG.equals(nativeSelectorLog()), "the selector ran more than once");

        nativeTearDown();
        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("jvm bridge harness: ok");
    }
}
