// JniTransport: hands each envelope to the Java class's static method RecieveCppMessage. The class
// and method are looked up on every send (nothing is cached), the calling thread is attached to the
// JVM when it is not yet, and both local references are deleted after the call.
// Depends on: jni.h, bridge/java_transport.h, host/jni/java_string.h, engine/base/log.h.
#pragma once

#include <jni.h>

#include "bridge/java_transport.h"

namespace host::jni {

inline constexpr const char* kJavaClass = "com/quillbrook/SunnyLagoonStylings/AndroidNDKHelper";
inline constexpr const char* kJavaReceiveMethod = "RecieveCppMessage";
inline constexpr const char* kJavaReceiveSignature = "(Ljava/lang/String;)V";

class JniTransport : public bridge::JavaTransport {
public:
    explicit JniTransport(JavaVM* vm) : m_vm(vm) {}
    // Never throws; a failed look-up or a Java exception is logged and the message is lost.
    void send(const std::string& envelope) override;

private:
    JNIEnv* environment();

    JavaVM* m_vm;
};

}  // namespace host::jni
