// JniTransport: one static call per envelope.
#include "host/jni/jni_transport.h"

#include "engine/base/log.h"
#include "host/jni/java_string.h"

namespace host::jni {
namespace {
constexpr const char* kLogTag = "JniTransport";

// Clears a pending Java exception, printing it to the JVM's error stream first.
bool clearException(JNIEnv* env) {
    // The result tells the caller whether anything was pending, which is how send learns that the
    // Java method threw.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}
}  // namespace

// A JNIEnv belongs to one thread, so it is asked for on each send instead of being stored. A
// thread attached here stays attached, and its later sends get their environment from GetEnv
// directly.
JNIEnv* JniTransport::environment() {
    if (!m_vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = m_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
        return env;
    }
    return status == JNI_OK ? env : nullptr;
}

void JniTransport::send(const std::string& envelope) {
    try {
        JNIEnv* env = environment();
        if (!env) {
            engine::Log::error(kLogTag, "no Java environment on this thread: message not sent");
            return;
        }
        jclass cls = env->FindClass(kJavaClass);
        if (!cls) {
            // A failed look-up leaves an exception pending, and most JNI calls are not allowed
            // until it is cleared.
            clearException(env);
            engine::Log::error(kLogTag, "class %s not found: message not sent", kJavaClass);
            return;
        }
        jmethodID method = env->GetStaticMethodID(cls, kJavaReceiveMethod, kJavaReceiveSignature);
        if (!method) {
            clearException(env);
            env->DeleteLocalRef(cls);
            engine::Log::error(kLogTag, "method %s%s not found: message not sent", kJavaReceiveMethod,
                               kJavaReceiveSignature);
            return;
        }
        jstring text = toJava(env, envelope);
        // toJava has already cleared its own exception, so only the class reference is left to
        // release.
        if (!text) {
            env->DeleteLocalRef(cls);
            engine::Log::error(kLogTag, "could not make a Java string: message not sent");
            return;
        }
        env->CallStaticVoidMethod(cls, method, text);
        // The call returns normally even when the Java method throws; only this check shows it.
        // The references below are then still deleted.
        if (clearException(env)) engine::Log::error(kLogTag, "%s threw", kJavaReceiveMethod);
        // Deleted by hand because a thread attached from native code has no return to Java that
        // would free them, and they would pile up with each send.
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(cls);
    } catch (...) {
        engine::Log::error(kLogTag, "message not sent");
    }
}

}  // namespace host::jni
