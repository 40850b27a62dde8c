#include "api/json_answer.h"

#include "api/http_transport.h"

#include <chrono>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Builds the value from the reader's events (nlohmann's SAX interface), refusing a level deeper
// than maxDepth before anything below it is read. nlohmann's own depth-limiting parse (its
// callback parser) looks through the open object's members again at the end of every object
// in it: a list of 40,000 records took 5 s, one of 16 MB did not end in 150 s.
class ValueBuilder final {
public:
    enum class Stop { None, NotJson, TooDeep, Late };

    ValueBuilder(Json& root, Clock::time_point deadline) : m_root(root), m_deadline(deadline) {}

    Stop stop() const { return m_stop; }
    const QString& reason() const { return m_reason; }

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return add(Json(value)); }
    bool string(Json::string_t& value) { return add(Json(std::move(value))); }
    // Asked for by the interface; JSON text holds no binary value.
    bool binary(Json::binary_t& value) { return add(Json(std::move(value))); }
    bool start_object(std::size_t) { return open(Json::value_t::object); }
    bool start_array(std::size_t) { return open(Json::value_t::array); }
    bool key(Json::string_t& name) {
        m_member = &member(std::move(name));
        return inTime();
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const std::exception& error) {
        m_stop = Stop::NotJson;
        m_reason = QString::fromUtf8(error.what());
        return false;
    }

private:
    // The clock is read once every so many values: reading it costs more than a value.
    static constexpr unsigned eventsBetweenClockReads = 16384;
    static constexpr std::size_t membersWithoutIndex = 64;
    // Member names and their places, of an open object that has grown large.
    using MemberIndex = std::unordered_map<std::string, std::size_t>;

    // Where the next value goes: the root, the end of the open list, or the member just named.
    Json* place(Json&& value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *m_member = std::move(value);
        return m_member;
    }
    bool add(Json&& value) {
        place(std::move(value));
        return inTime();
    }
    bool open(Json::value_t type) {
        if (m_open.size() >= std::size_t(JsonAnswer::maxDepth)) {
            m_stop = Stop::TooDeep;
            m_reason = QStringLiteral("valeurs imbriquées sur plus de %1 niveaux").arg(JsonAnswer::maxDepth);
            return false;
        }
        m_open.push_back(place(Json(type)));
        m_memberIndexes.emplace_back();
        return inTime();
    }
    bool close() {
        m_open.pop_back();
        m_memberIndexes.pop_back();
        return true;
    }
    // The member of the open object with this name, added when it is new; a name given twice
    // keeps its first place and its last value, as a plain parse does. The ordered object looks
    // a name up member by member: past a record's size, an index of the names keeps a large
    // object linear (an object of 100,000 members would otherwise cost five billion comparisons).
    Json& member(Json::string_t&& name) {
        Json::object_t& members = m_open.back()->get_ref<Json::object_t&>();
        MemberIndex& index = m_memberIndexes.back();
        if (members.size() < membersWithoutIndex)
            return members[std::move(name)];
        if (index.empty()) {
            std::size_t place = 0;
            for (const auto& [memberName, value] : members)
                index.emplace(memberName, place++);
        }
        const auto [found, added] = index.try_emplace(name, members.size());
        if (added)
            members.emplace_back(std::move(name), nullptr);
        // ordered_map's operator[] takes a name; the place is reached through an iterator.
        return (members.begin() + std::ptrdiff_t(found->second))->second;
    }
    // An answer read after its deadline is still delivered when it is small (the clock is not
    // read before the first stretch of values): the thread was busy, the server was in time.
    bool inTime() {
        if (++m_events % eventsBetweenClockReads != 0 || Clock::now() < m_deadline)
            return true;
        m_stop = Stop::Late;
        return false;
    }

    Json& m_root;
    const Clock::time_point m_deadline;
    std::vector<Json*> m_open;
    std::vector<MemberIndex> m_memberIndexes; // one per open value, used by large objects only
    Json* m_member = nullptr;
    unsigned m_events = 0;
    Stop m_stop = Stop::None;
    QString m_reason;
};
} // namespace

namespace JsonAnswer {

Unreadable::Unreadable(int status, QString reason)
    : AppError(QStringLiteral("Réponse du serveur illisible (HTTP %1)").arg(status)),
      m_reason(std::move(reason)) {}

Json parse(const HttpAnswer& answer) {
    const std::string text = HttpTransport::decodeText(answer).toStdString();
    Json value;
    ValueBuilder builder(value, answer.deadline);
    if (Json::sax_parse(text, &builder))
        return value;
    if (builder.stop() == ValueBuilder::Stop::Late)
        throw AppError(HttpTransport::lateText);
    throw Unreadable(answer.status, builder.reason());
}

} // namespace JsonAnswer
