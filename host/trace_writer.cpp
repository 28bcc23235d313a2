#include "host/trace_writer.h"

namespace host {

TraceWriter::~TraceWriter() {
    if (m_file) std::fclose(m_file);
}

bool TraceWriter::open(const std::string& path) {
    m_file = std::fopen(path.c_str(), "w");
    return m_file != nullptr;
}

void TraceWriter::event(const char* ev, const Fields& fields) {
    if (!m_file) return;
    Fields line = Fields::object();
    line["f"] = m_frame;
    // Dividing the frame number (not summing intervals) keeps times exact: frame 12 is 0.4.
    line["t"] = static_cast<double>(m_frame) / m_fps;
    line["ev"] = ev;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Texts from outside may hold invalid UTF-8: replace, never throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), m_file);
}

void TraceWriter::flush() {
    if (m_file) std::fflush(m_file);
}

}  // namespace host
