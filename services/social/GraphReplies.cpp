/*
 * Reads the social network's JSON replies into plain structs, treating each body as possibly
 * broken. Small replies are parsed into a whole JSON value with exceptions off, so bad JSON comes
 * back as a discarded value that fails the is_object() test. The friends list goes through an
 * event reader instead, which keeps just the wanted fields. Displayed names and ids pass through
 * sanitizeName, which relies on sequenceLength to judge UTF-8. The error helpers work in two
 * steps: graphError extracts the codes, then the predicates classify them.
 */
#include "services/social/GraphReplies.hpp"

#include <nlohmann/json.hpp>

namespace svc {

using nlohmann::json;

namespace {

// Length of the UTF-8 sequence at s[i], 0 when it is broken (bad lead, short, overlong, surrogate,
// beyond U+10FFFF).
std::size_t sequenceLength(std::string_view s, std::size_t i, char32_t& cp) {
    // The caller must pass i < s.size(), because the lead byte is read before any length check. cp
    // holds a usable value only when the result is not 0.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    std::size_t len = 0;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    // The lead byte's top bits give the length and its low bits start the code point: 0xC3 is 110
    // 00011, so two bytes and a start value of 3. A following 0xA9 adds six bits: 3 * 64 + 0x29 =
    // 0xE9.
    if ((c >> 5) == 6) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c >> 4) == 14) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c >> 3) == 30) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. 0xC0 0xAF decodes to
    // 0x2F, below the 0x80 that two bytes require, so it is refused as overlong.
    static const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

std::string text(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (it->is_string()) return sanitizeName(it->get_ref<const std::string&>());
    return {};
}

// Ids are text in the network's answers; a plain non-negative number is taken as its digits.
std::string idOf(const json& o) {
    auto it = o.find("id");
    if (it == o.end()) return {};
    if (it->is_string()) return sanitizeName(it->get_ref<const std::string&>(), 256);
    if (it->is_number_unsigned()) return std::to_string(it->get<unsigned long long>());
    return {};
}

long long integer(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return 0;
    // This test also holds for unsigned numbers. Numeric text is accepted as well; text that does
    // not start with a number, or overflows, makes stoll throw and counts as 0, the same as a
    // missing field.
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_string()) {
        try {
            return std::stoll(it->get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

} // namespace

bool isSafeId(std::string_view id) {
    // The size is in bytes, which equals characters here since the loop admits ASCII alone. The
    // dot is not in the set, so an id can bring neither an extension nor a parent folder into the
    // name.
    if (id.empty() || id.size() > 64) return false;
    for (const char ch : id) {
        const auto c = static_cast<unsigned char>(ch);
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string sanitizeName(std::string_view s, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    // maxChars counts the code points kept; dropped bytes and control characters do not use it up.
    // In 'A', 0xC3, 'B' the 0xC3 lacks its continuation byte, so it alone is dropped and "AB"
    // remains.
    for (std::size_t i = 0; i < s.size() && chars < maxChars;) {
        char32_t cp = 0;
        const std::size_t len = sequenceLength(s, i, cp);
        if (len == 0) { // a stray byte: drop it and read on from the next one
            ++i;
            continue;
        }
        const bool control = cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F);
        if (!control) {
            out.append(s.substr(i, len));
            ++chars;
        }
        i += len;
    }
    return out;
}

std::optional<GraphProfile> parseProfile(const std::string& body) {
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object() || j.contains("error")) return std::nullopt;
    GraphProfile p;
    p.id = idOf(j);
    p.name = text(j, "name");
    p.first_name = text(j, "first_name");
    p.last_name = text(j, "last_name");
    p.gender = text(j, "gender");
    return p;
}

namespace {

// Reads "me/friends" event by event: only the fields we keep are ever held, whatever the size of
// the reply, and friends past the cap are skipped as they stream by.
class FriendsReader : public nlohmann::json_sax<json> {
  public:
    // Depth tells the reader where it is: 1 is the root object, 2 the "data" array or the "paging"
    // object, 3 a friend object inside "data". Anything deeper is walked through without being
    // stored. The handlers return true to keep the parser going, apart from parse_error.
    explicit FriendsReader(std::size_t maxFriends) : max_(maxFriends) {}
    std::vector<GraphFriend> friends;
    std::string next; // paging.next
    bool sawData = false;
    bool rootIsObject = false;

    bool null() override { return scalar(nullptr); }
    bool boolean(bool) override { return scalar(nullptr); }
    bool number_integer(number_integer_t v) override {
        // Negative numbers arrive here and cannot be an id, so they are passed on as a value
        // without text; non-negative ones come through number_unsigned.
        if (v < 0) return scalar(nullptr);
        const std::string digits = std::to_string(v);
        return scalar(&digits, true);
    }
    bool number_unsigned(number_unsigned_t v) override {
        const std::string digits = std::to_string(v);
        return scalar(&digits, true);
    }
    bool number_float(number_float_t, const string_t&) override { return scalar(nullptr); }
    bool binary(binary_t&) override { return scalar(nullptr); }
    bool string(string_t& v) override { return scalar(&v); }
    bool key(string_t& k) override {
        // Each level remembers its own latest key, so a nested object cannot overwrite the name of
        // the field or section around it.
        if (depth_ == 1) topKey_ = k;
        if (depth_ == 2 && topKey_ == "paging") pagingKey_ = k;
        if (depth_ == 3 && inData_) field_ = k;
        return true;
    }
    bool start_object(std::size_t) override {
        ++depth_;
        if (depth_ == 1) rootIsObject = true;
        if (depth_ == 3 && inData_) {
            // Starts from a blank friend, so a field missing here is not inherited from the
            // previous entry.
            current_ = GraphFriend{};
            field_.clear();
        }
        return true;
    }
    bool end_object() override {
        // Must run before depth_ drops, as the closing brace still belongs to depth 3. A friend
        // without an id is left out here.
        if (depth_ == 3 && inData_ && !current_.id.empty() && friends.size() < max_)
            friends.push_back(current_);
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        ++depth_;
        if (depth_ == 2 && topKey_ == "data") {
            inData_ = true;
            sawData = true;
            friends.clear(); // a second "data" replaces the first, as a JSON object would
        }
        return true;
    }
    bool end_array() override {
        if (depth_ == 2) inData_ = false;
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    // A value at some depth: only text (and plain numbers as ids) in a friend's own fields count.
    bool scalar(const std::string* text, bool isNumber = false) {
        // With a duplicate "data" key, a later plain value such as null cancels the list seen
        // before, and parseFriendsPage then returns nothing.
        if (depth_ == 1 && topKey_ == "data") sawData = false; // "data" is not a list
        if (depth_ == 2 && topKey_ == "paging" && pagingKey_ == "next" && !inData_)
            next = text && !isNumber && text->size() <= kMaxNextBytes ? *text : std::string();
        // Once the cap is reached, friend fields are no longer copied. Parsing still goes on,
        // because "paging" may follow the list and broken JSON further on must still fail the
        // whole reply.
        if (depth_ != 3 || !inData_ || !text || friends.size() >= max_) return true;
        if (field_ == "id")
            current_.id = sanitizeName(*text, 256);
        else if (isNumber)
            return true;
        else if (field_ == "name")
            current_.name = sanitizeName(*text);
        else if (field_ == "birthday")
            current_.birthday = sanitizeName(*text);
        else if (field_ == "first_name")
            current_.first_name = sanitizeName(*text);
        else if (field_ == "last_name")
            current_.last_name = sanitizeName(*text);
        return true;
    }
    std::size_t max_;
    int depth_ = 0;
    bool inData_ = false;
    std::string topKey_, field_, pagingKey_;
    static constexpr std::size_t kMaxNextBytes = 4096;
    GraphFriend current_;
};

} // namespace

std::optional<FriendsPage> parseFriendsPage(const std::string& body, std::size_t maxFriends) {
    FriendsReader reader(maxFriends);
    // A syntax error anywhere discards the friends already collected, so a reply cut short gives
    // nothing and not a partial list.
    if (!json::sax_parse(body, &reader) || !reader.rootIsObject || !reader.sawData) return std::nullopt;
    return FriendsPage{std::move(reader.friends), std::move(reader.next)};
}

std::optional<std::vector<GraphFriend>> parseFriends(const std::string& body, std::size_t maxFriends) {
    auto page = parseFriendsPage(body, maxFriends);
    if (!page) return std::nullopt;
    return std::move(page->friends);
}

std::optional<std::vector<std::string>> parseGrantedPermissions(const std::string& body) {
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object() || j.contains("error")) return std::nullopt;
    auto data = j.find("data");
    if (data == j.end() || !data->is_array()) return std::nullopt;
    std::vector<std::string> granted;
    for (const auto& p : *data) {
        if (!p.is_object()) continue;
        auto name = p.find("permission"), status = p.find("status");
        // The comparison is between JSON values, so a status that is not text simply does not
        // match. Declined permissions are left out, and an empty result still means the list was
        // readable.
        if (name != p.end() && name->is_string() && status != p.end() && *status == "granted")
            granted.push_back(name->get<std::string>());
    }
    return granted;
}

GraphError graphError(const std::string& body) {
    GraphError e;
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object()) return e;
    auto it = j.find("error");
    if (it == j.end()) return e;
    // Set before the type check: {"error": "x"} counts as an error with both codes 0, which
    // neither predicate below matches.
    e.present = true;
    if (it->is_object()) {
        e.code = integer(*it, "code");
        e.subcode = integer(*it, "error_subcode");
    }
    return e;
}

bool isInvalidTokenError(const GraphError& e) {
    // present is tested first so that a default GraphError is not classified by its zero codes.
    return e.present && (e.code == 190 || e.code == 102);
}

bool isPermissionError(const GraphError& e) {
    return e.present && (e.code == 3 || e.code == 10 || (e.code >= 200 && e.code <= 299));
}

} // namespace svc
