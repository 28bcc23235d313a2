// The Java end of the message bridge: the game calls RecieveCppMessage with each envelope; the
// Java part answers through the native method CPPNativeCallHandler, on the game's main thread.
// On the desktop JVM this class is the test double of the application's Java part: what it does
// with a message is up to the receiver installed by the harness.
package com.quillbrook.SunnyLagoonStylings;

public final class AndroidNDKHelper {
    public interface Receiver {
        void receive(String envelope);
    }

    private static Receiver receiver;

    private AndroidNDKHelper() {}

    public static native void CPPNativeCallHandler(String json);

    public static void setReceiver(Receiver r) {
        receiver = r;
    }

    // Called by the game through JNI, one envelope per call.
    public static void RecieveCppMessage(String json) {
        Receiver r = receiver;
        if (r != null) {
            r.receive(json);
        }
    }
}
