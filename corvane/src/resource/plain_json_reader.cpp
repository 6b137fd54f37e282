#include "plain_json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace resource::detail {

namespace {

// Deeper documents are left to jsoncpp, which applies its own limit.
constexpr int MAX_DEPTH = 256;
// Up to this many digits an integer fits in 64 bits whatever they are.
constexpr std::size_t SAFE_INTEGER_DIGITS = 18;

class PlainReader {
public:
    // Only pointers into the text are kept, so the text must outlive the reader.
    explicit PlainReader(std::string_view text) : mNext(text.data()), mEnd(text.data() + text.size()) {}

    bool document(Json::Value& root)
    {
        skip_spaces();
        if (!value(root, 0))
            return false;
        skip_spaces();
        // Anything after the value other than whitespace makes the whole document fail.
        return mNext == mEnd;
    }

private:
    const char* mNext;
    const char* mEnd;

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static bool has_nonzero_digit(const char* begin, const char* end)
    {
        return std::any_of(begin, end, [](char c) { return c != '0'; });
    }

    void skip_spaces()
    {
        while (mNext != mEnd && (*mNext == ' ' || *mNext == '\t' || *mNext == '\n' || *mNext == '\r'))
            ++mNext;
    }

    bool at(char c) const { return mNext != mEnd && *mNext == c; }

    bool word(std::string_view expected)
    {
        if (static_cast<std::size_t>(mEnd - mNext) < expected.size() ||
            std::memcmp(mNext, expected.data(), expected.size()) != 0)
            return false;
        mNext += expected.size();
        return true;
    }

    bool value(Json::Value& out, int depth)
    {
        if (mNext == mEnd)
            return false;
        // Depth counts open containers, so the top-level object is read at depth 1. Any other
        // first character goes to number, which fails if no number starts there.
        switch (*mNext) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            std::string text;
            if (!string(text))
                return false;
            out = Json::Value(text);
            return true;
        }
        case 't':
            // The value is set before the literal is checked. On a mismatch the whole parse fails
            // and read_plain_json throws the partial result away.
            out = Json::Value(true);
            return word("true");
        case 'f':
            out = Json::Value(false);
            return word("false");
        case 'n':
            out = Json::Value();
            return word("null");
        default:
            return number(out);
        }
    }

    // An object or an array: elements between commas, up to the closing bracket.
    template <class ReadElement>
    bool container(Json::Value& out, int depth, Json::ValueType type, char close, ReadElement read_element)
    {
        // With MAX_DEPTH 256, 256 nested brackets are read, and a 257th makes the reader give up.
        if (depth > MAX_DEPTH)
            return false;
        ++mNext;
        out = Json::Value(type);
        skip_spaces();
        if (at(close)) {
            ++mNext;
            return true;
        }
        for (;;) {
            skip_spaces();
            if (!read_element())
                return false;
            skip_spaces();
            if (at(close)) {
                ++mNext;
                return true;
            }
            // A trailing comma, as in [1,], fails at the next element, because ']' starts no value
            // and '}' is not a quote.
            if (!at(','))
                return false;
            ++mNext;
        }
    }

    bool object(Json::Value& out, int depth)
    {
        std::string key;
        return container(out, depth, Json::objectValue, '}', [&] {
            if (!at('"') || !string(key))
                return false;
            skip_spaces();
            if (!at(':'))
                return false;
            ++mNext;
            skip_spaces();
            // A key seen before adds no member: jsoncpp names the duplicate.
            const Json::ArrayIndex members = out.size();
            Json::Value& member = out[key];
            // If out[key] added no member, the key was already present and the reader gives up.
            // Otherwise the new null member is filled in place.
            return out.size() != members && value(member, depth);
        });
    }

    bool array(Json::Value& out, int depth)
    {
        // Each element is appended as null first and then parsed into its slot.
        return container(out, depth, Json::arrayValue, ']', [&] { return value(out.append(Json::Value()), depth); });
    }

    // The text between quotes with its simple escapes; control characters and "\u" are left to jsoncpp.
    bool string(std::string& out)
    {
        ++mNext;
        out.clear();
        for (;;) {
            const char* run = mNext;
            // Unescaped characters are copied in runs, one append per run rather than one per
            // byte.
            while (mNext != mEnd && *mNext != '"' && *mNext != '\\' && static_cast<unsigned char>(*mNext) >= 0x20)
                ++mNext;
            out.append(run, mNext);
            // A raw control character, or the text ending before the closing quote, makes the
            // string fail.
            if (mNext == mEnd || static_cast<unsigned char>(*mNext) < 0x20)
                return false;
            if (*mNext == '"') {
                ++mNext;
                return true;
            }
            if (++mNext == mEnd)
                return false;
            switch (*mNext++) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: return false;
            }
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, typed as jsoncpp types it: an integer
    // without fraction or exponent, a double otherwise.
    bool number(Json::Value& out)
    {
        const char* start = mNext;
        const bool negative = at('-');
        if (negative)
            ++mNext;
        const char* digits = mNext;
        // A leading zero ends the integer part. "012" reads 0 and stops at '1', and the caller
        // then fails on that leftover character.
        if (at('0')) {
            ++mNext;
        } else {
            if (mNext == mEnd || !is_digit(*mNext))
                return false;
            while (mNext != mEnd && is_digit(*mNext))
                ++mNext;
        }
        const std::size_t integer_digits = static_cast<std::size_t>(mNext - digits);
        // Records whether any digit is not 0, which tells a true zero apart from a value that
        // underflowed.
        bool nonzero = has_nonzero_digit(digits, mNext);
        bool integral = true;
        if (at('.')) {
            integral = false;
            const char* fraction = ++mNext;
            while (mNext != mEnd && is_digit(*mNext))
                ++mNext;
            if (mNext == fraction)
                return false;
            nonzero = nonzero || has_nonzero_digit(fraction, mNext);
        }
        if (at('e') || at('E')) {
            integral = false;
            ++mNext;
            if (at('+') || at('-'))
                ++mNext;
            const char* exponent = mNext;
            while (mNext != mEnd && is_digit(*mNext))
                ++mNext;
            if (mNext == exponent)
                return false;
        }
        if (integral) {
            // Eighteen digits give at most 999999999999999999, below the Int64 limit of about
            // 9.22e18. A 19-digit integer such as 9999999999999999999 could overflow, so it goes
            // to jsoncpp. "-0" reads as Int64 0.
            if (integer_digits > SAFE_INTEGER_DIGITS)
                return false;
            std::int64_t magnitude = 0;
            for (const char* c = digits; c != mNext; ++c)
                magnitude = magnitude * 10 + (*c - '0');
            out = Json::Value(static_cast<Json::Int64>(negative ? -magnitude : magnitude));
            return true;
        }
        double read = 0.0;
        // Parses the whole span from start, sign included, and the parse must end exactly at
        // mNext.
        const auto [end, error] = std::from_chars(start, mNext, read);
        // Out of range, or so small it lost digits: jsoncpp's own conversion decides.
        if (error != std::errc() || end != mNext || !std::isfinite(read) ||
            (nonzero && std::fpclassify(read) != FP_NORMAL))
            return false;
        out = Json::Value(read);
        return true;
    }
};

} // namespace

bool read_plain_json(std::string_view text, Json::Value& root)
{
    // Parses into a local, so root keeps its old value when the reader gives up partway.
    Json::Value read;
    if (!PlainReader(text).document(read))
        return false;
    root = std::move(read);
    return true;
}

} // namespace resource::detail
