// The link to the application's Java part: an interface that carries one envelope text to it, the
// one process-wide transport in use, and the observer that sees every envelope sent and received
// (the program's trace). Implementations: the JNI one in host/jni, the desktop Java part in host/,
// and RecordingTransport for tests. The Java part answers by calling NDKHelper::receiveFromJava on
// the main thread, between frames.
// Depends on: the standard library only.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace bridge {

class JavaTransport {
public:
    virtual ~JavaTransport() = default;
    // Hands one envelope (compact ASCII JSON) to the Java part. May call back into the bridge
    // (an answer given at once); the bridge delivers such an answer in a later frame anyway.
    virtual void send(const std::string& envelope) = 0;
};

// The transport in use; none at start, and then nothing is sent.
void setJavaTransport(std::shared_ptr<JavaTransport> transport);
std::shared_ptr<JavaTransport> getJavaTransport();

enum class MessageDirection { Sent, Received };
using MessageObserver = std::function<void(MessageDirection direction, const std::string& text)>;
// Sees every envelope exactly as handed to the transport, and every text exactly as received
// (before any check). One observer; set an empty function to remove it.
void setMessageObserver(MessageObserver observer);

// Used by the bridge itself.
void handToJava(const std::string& envelope);
void reportReceived(const std::string& text);

}  // namespace bridge
