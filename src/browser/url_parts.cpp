#include "browser/url_parts.hpp"

#include "text/ascii_case.hpp"
#include "text/percent_encode.hpp"

#include <arpa/inet.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace devodiz::browser {
namespace {

using Result = std::expected<UrlParts, std::string>;

bool is_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<int> default_port(std::string_view scheme) {
    if (scheme == "http" || scheme == "ws") {
        return 80;
    }
    if (scheme == "https" || scheme == "wss") {
        return 443;
    }
    if (scheme == "ftp") {
        return 21;
    }
    return std::nullopt;
}

bool is_special(std::string_view scheme) {
    return scheme == "file" || default_port(scheme).has_value();
}

// The percent-encode sets of the standard, as predicates over one byte.
bool in_c0_set(unsigned char c) {
    return c < 0x20 || c > 0x7e;
}
bool in_fragment_set(unsigned char c) {
    return in_c0_set(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
}
bool in_query_set(unsigned char c) {
    return in_c0_set(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}
bool in_special_query_set(unsigned char c) {
    return in_query_set(c) || c == '\'';
}
bool in_path_set(unsigned char c) {
    return in_query_set(c) || c == '?' || c == '`' || c == '{' || c == '}';
}
bool in_userinfo_set(unsigned char c) {
    return in_path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
           (c >= '[' && c <= '^') || c == '|';
}

int hex_value(char c) {
    if (is_digit(c)) {
        return c - '0';
    }
    c = text::ascii_lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
            hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One IPv4 part: decimal, octal with a leading 0, or hexadecimal with 0x.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
    if (part.empty()) {
        return std::nullopt;
    }
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        part.remove_prefix(2);
        radix = 16;
    } else if (part.size() >= 2 && part[0] == '0') {
        part.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : part) {
        const int d = radix == 16 ? hex_value(c) : (is_digit(c) ? c - '0' : -1);
        if (d < 0 || d >= radix) {
            return std::nullopt;
        }
        value = value * radix + d;
        if (value > 0xffffffffull * 256) {
            return value;  // too large either way; stop before it overflows
        }
    }
    return value;
}

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// The standard's "ends in a number": then the host must be an IPv4 address.
bool ends_in_number(std::string_view host) {
    auto parts = split(host, '.');
    if (parts.back().empty()) {
        if (parts.size() == 1) {
            return false;
        }
        parts.pop_back();
    }
    const std::string_view last = parts.back();
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) {
        return true;
    }
    return ipv4_number(last).has_value() && last.size() >= 2 && last[0] == '0' &&
           (last[1] == 'x' || last[1] == 'X');
}

std::expected<std::string, std::string> ipv4_host(std::string_view host) {
    auto parts = split(host, '.');
    if (parts.back().empty() && parts.size() > 1) {
        parts.pop_back();
    }
    if (parts.size() > 4) {
        return std::unexpected("invalid IPv4 address");
    }
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto n = ipv4_number(part);
        if (!n) {
            return std::unexpected("invalid IPv4 address");
        }
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) {
            return std::unexpected("invalid IPv4 address");
        }
    }
    const std::uint64_t limit = 1ull << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit) {
        return std::unexpected("invalid IPv4 address");
    }
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        address += numbers[i] << (8 * (3 - i));
    }
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> shift) & 0xff);
        if (shift > 0) {
            out += '.';
        }
    }
    return out;
}

// "[…]" with the address in the standard's serialization: lower-case hexadecimal pieces, the
// first longest run of two or more zero pieces written as "::".
std::expected<std::string, std::string> ipv6_host(std::string_view inside) {
    std::array<unsigned char, 16> bytes{};
    const std::string text(inside);
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) != 1) {
        return std::unexpected("invalid IPv6 address");
    }
    std::array<unsigned, 8> pieces{};
    for (int i = 0; i < 8; ++i) {
        pieces[i] = (bytes[2 * i] << 8) | bytes[2 * i + 1];
    }
    int best = -1;
    int best_len = 1;
    for (int i = 0; i < 8;) {
        int j = i;
        while (j < 8 && pieces[j] == 0) {
            ++j;
        }
        if (j - i > best_len) {
            best = i;
            best_len = j - i;
        }
        i = j == i ? i + 1 : j;
    }
    std::string out = "[";
    for (int i = 0; i < 8; ++i) {
        if (i == best) {
            out += i == 0 ? "::" : ":";
            i += best_len - 1;
            continue;
        }
        char piece[8];
        g_snprintf(piece, sizeof piece, "%x", pieces[i]);
        out += piece;
        if (i < 7) {
            out += ':';
        }
    }
    out += ']';
    return out;
}

bool is_forbidden_domain_byte(unsigned char c) {
    return c <= 0x20 || c == 0x7f || c == '#' || c == '%' || c == '/' || c == ':' || c == '<' ||
           c == '>' || c == '?' || c == '@' || c == '[' || c == '\\' || c == ']' || c == '^' ||
           c == '|';
}

std::expected<std::string, std::string> parse_host(std::string_view input) {
    if (input.starts_with('[')) {
        if (!input.ends_with(']')) {
            return std::unexpected("invalid IPv6 address");
        }
        return ipv6_host(input.substr(1, input.size() - 2));
    }
    std::string domain = percent_decode(input);
    bool ascii = true;
    for (char& c : domain) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        c = text::ascii_lower(c);
    }
    if (!ascii) {
        if (!g_utf8_validate(domain.data(), static_cast<gssize>(domain.size()), nullptr)) {
            return std::unexpected("invalid international domain name");
        }
        char* converted = g_hostname_to_ascii(domain.c_str());
        if (!converted) {
            return std::unexpected("invalid international domain name");
        }
        domain = converted;
        g_free(converted);
        for (char& c : domain) {
            c = text::ascii_lower(c);
        }
    }
    if (domain.empty()) {
        return std::unexpected("empty host");
    }
    for (char c : domain) {
        if (is_forbidden_domain_byte(static_cast<unsigned char>(c))) {
            return std::unexpected("invalid domain character");
        }
    }
    if (ends_in_number(domain)) {
        return ipv4_host(domain);
    }
    return domain;
}

bool is_single_dot(std::string_view s) {
    return s == "." || s == "%2e" || s == "%2E";
}
bool is_double_dot(std::string_view s) {
    return s == ".." || s == ".%2e" || s == ".%2E" || s == "%2e." || s == "%2E." || s == "%2e%2e" ||
           s == "%2E%2E" || s == "%2e%2E" || s == "%2E%2e";
}

std::string serialize_path(std::string_view raw) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    // A special URL's path always begins with "/"; the first segment starts after it.
    if (!raw.empty() && (raw[0] == '/' || raw[0] == '\\')) {
        start = 1;
    }
    for (;;) {
        std::size_t end = start;
        while (end < raw.size() && raw[end] != '/' && raw[end] != '\\') {
            ++end;
        }
        const std::string_view segment = raw.substr(start, end - start);
        const bool last = end >= raw.size();
        if (is_double_dot(segment)) {
            if (!segments.empty()) {
                segments.pop_back();
            }
            if (last) {
                segments.emplace_back();
            }
        } else if (is_single_dot(segment)) {
            if (last) {
                segments.emplace_back();
            }
        } else {
            std::string encoded;
            text::percent_encode_into(encoded, segment, in_path_set);
            segments.push_back(std::move(encoded));
        }
        if (last) {
            break;
        }
        start = end + 1;
    }
    std::string out;
    for (const auto& s : segments) {
        out += '/';
        out += s;
    }
    return out.empty() ? "/" : out;
}

}  // namespace

std::expected<UrlParts, std::string> parse_absolute_url(std::string_view text) {
    // Leading and trailing C0 controls and spaces go; tabs and line ends go everywhere.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    std::string input;
    for (char c : text) {
        if (c != '\t' && c != '\n' && c != '\r') {
            input += c;
        }
    }

    std::size_t colon = 0;
    if (input.empty() || !is_alpha(input[0])) {
        return std::unexpected("relative URL without a base");
    }
    while (colon < input.size() &&
           (is_alpha(input[colon]) || is_digit(input[colon]) || input[colon] == '+' ||
            input[colon] == '-' || input[colon] == '.')) {
        ++colon;
    }
    if (colon >= input.size() || input[colon] != ':') {
        return std::unexpected("relative URL without a base");
    }
    UrlParts url;
    for (std::size_t i = 0; i < colon; ++i) {
        url.scheme += text::ascii_lower(input[i]);
    }
    if (!is_special(url.scheme)) {
        return url;
    }
    std::string_view rest = std::string_view(input).substr(colon + 1);
    const bool file = url.scheme == "file";
    const bool has_authority = !file || (rest.size() >= 2 && (rest[0] == '/' || rest[0] == '\\') &&
                                         (rest[1] == '/' || rest[1] == '\\'));
    if (file && has_authority) {
        rest.remove_prefix(2);
    } else if (!file) {
        while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) {
            rest.remove_prefix(1);
        }
    }

    // A file URL without "//" has no host: all of it is the path.
    const std::size_t authority_end = has_authority ? rest.find_first_of("/\\?#") : 0;
    std::string_view authority = rest.substr(0, authority_end);
    rest =
        authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);

    std::string userinfo;
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        if (file) {
            return std::unexpected("invalid credentials");
        }
        const std::string_view credentials = authority.substr(0, at);
        authority.remove_prefix(at + 1);
        const auto sep = credentials.find(':');
        text::percent_encode_into(userinfo, credentials.substr(0, sep), in_userinfo_set);
        if (sep != std::string_view::npos && sep + 1 < credentials.size()) {
            userinfo += ':';
            text::percent_encode_into(userinfo, credentials.substr(sep + 1), in_userinfo_set);
        }
        if (authority.empty()) {
            return std::unexpected("empty host");
        }
    }

    std::string_view host_text = authority;
    std::string_view port_text;
    bool has_port = false;
    const auto bracket = authority.rfind(']');
    const auto port_colon = authority.rfind(':');
    if (port_colon != std::string_view::npos &&
        (bracket == std::string_view::npos || port_colon > bracket)) {
        host_text = authority.substr(0, port_colon);
        port_text = authority.substr(port_colon + 1);
        has_port = true;
    }

    std::string host;
    if (host_text.empty()) {
        if (!file || has_port) {
            return std::unexpected("empty host");
        }
    } else {
        auto parsed = parse_host(host_text);
        if (!parsed) {
            return std::unexpected(parsed.error());
        }
        host = *parsed == "localhost" && file ? "" : std::move(*parsed);
    }

    std::string port;
    if (has_port && !port_text.empty()) {
        if (file) {
            return std::unexpected("invalid port number");
        }
        unsigned long value = 0;
        for (char c : port_text) {
            if (!is_digit(c)) {
                return std::unexpected("invalid port number");
            }
            value = value * 10 + (c - '0');
            if (value > 65535) {
                return std::unexpected("invalid port number");
            }
        }
        if (default_port(url.scheme) != static_cast<int>(value)) {
            port = std::to_string(value);
        }
    }

    const std::size_t query_at = rest.find('?');
    const std::size_t fragment_at = rest.find('#');
    const std::size_t path_end = std::min(query_at, fragment_at);
    std::string path = serialize_path(rest.substr(0, path_end));

    url.href = url.scheme + "://";
    if (!userinfo.empty()) {
        url.href += userinfo + "@";
    }
    url.href += host;
    if (!port.empty()) {
        url.href += ":" + port;
    }
    url.href += path;
    if (query_at != std::string_view::npos && query_at < fragment_at) {
        url.href += '?';
        const std::string_view query = rest.substr(
            query_at + 1,
            fragment_at == std::string_view::npos ? fragment_at : fragment_at - query_at - 1);
        text::percent_encode_into(url.href, query, in_special_query_set);
    }
    if (fragment_at != std::string_view::npos) {
        url.href += '#';
        text::percent_encode_into(url.href, rest.substr(fragment_at + 1), in_fragment_set);
    }
    return url;
}

}  // namespace devodiz::browser
