// RecordingTransport: a Java part for tests. Keeps every envelope it was handed, in order, and can
// answer from inside send (as a Java part that replies at once would).
// Depends on: bridge/java_transport.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bridge/java_transport.h"

namespace bridge {

class RecordingTransport : public JavaTransport {
public:
    void send(const std::string& envelope) override;

    const std::vector<std::string>& sent() const { return m_sent; }
    void clear() { m_sent.clear(); }
    // Called with each envelope after it has been recorded; set by the test.
    void setOnSend(std::function<void(const std::string&)> onSend) { m_onSend = std::move(onSend); }

private:
    std::vector<std::string> m_sent;
    std::function<void(const std::string&)> m_onSend;
};

}  // namespace bridge
