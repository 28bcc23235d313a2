// The native method the Java class declares: CPPNativeCallHandler(String), static. The Java part
// calls it with one envelope, on the engine's main thread, between frames.
// Depends on: jni.h, bridge/ndk_helper.h, host/jni/java_string.h.
#include <jni.h>

#include "bridge/ndk_helper.h"
#include "host/jni/java_string.h"

extern "C" JNIEXPORT void JNICALL
Java_com_quillbrook_SunnyLagoonStylings_AndroidNDKHelper_CPPNativeCallHandler(JNIEnv* env, jclass, jstring json) {
    // No C++ exception may cross back into the JVM.
    try {
        NDKHelper::receiveFromJava(host::jni::toUtf8(env, json));
    } catch (...) {
    }
}
