// RecordingTransport: records, then lets the test answer.
#include "bridge/recording_transport.h"

namespace bridge {

void RecordingTransport::send(const std::string& envelope) {
    m_sent.push_back(envelope);
    if (auto onSend = m_onSend) onSend(envelope);
}

}  // namespace bridge
