// The process-wide transport slot and the message observer. Main thread only, like all the bridge.
#include "bridge/java_transport.h"

namespace bridge {
namespace {
std::shared_ptr<JavaTransport>& transportSlot() {
    static std::shared_ptr<JavaTransport> slot;
    return slot;
}
MessageObserver& observerSlot() {
    static MessageObserver slot;
    return slot;
}
}  // namespace

void setJavaTransport(std::shared_ptr<JavaTransport> transport) { transportSlot() = std::move(transport); }
std::shared_ptr<JavaTransport> getJavaTransport() { return transportSlot(); }

void setMessageObserver(MessageObserver observer) { observerSlot() = std::move(observer); }

void handToJava(const std::string& envelope) {
    // Held for the whole call: the transport may replace itself from inside send.
    std::shared_ptr<JavaTransport> transport = transportSlot();
    if (!transport) return;
    if (MessageObserver observer = observerSlot()) observer(MessageDirection::Sent, envelope);
    transport->send(envelope);
}

void reportReceived(const std::string& text) {
    if (MessageObserver observer = observerSlot()) observer(MessageDirection::Received, text);
}

}  // namespace bridge
