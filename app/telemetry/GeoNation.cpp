/*
 * Turns a nation code into a number by upper-casing it and looking it up in a fixed table. The
 * table alone decides which nations are known, so a new one needs a row here, with its key in
 * capitals.
 */
#include "GeoNation.h"

#include <algorithm>
#include <cctype>
#include <map>

// The table is built once, on the first call, and only read afterwards, so concurrent calls can
// share it.
int geoNationId(const std::string& isoCode)
{
    // The system's own nation numbering, which the telemetry region lists use.
    static const std::map<std::string, int> ids {
        { "AE", 224 },
        { "AR", 11 },
        { "AT", 14 },
        { "AU", 12 },
        { "BE", 21 },
        { "BG", 35 },
        { "BR", 32 },
        { "CA", 39 },
        { "CH", 223 },
        { "CL", 46 },
        { "CN", 45 },
        { "CO", 51 },
        { "CY", 59 },
        { "CZ", 75 },
        { "DE", 94 },
        { "DK", 61 },
        { "EE", 70 },
        { "EG", 67 },
        { "ES", 217 },
        { "FI", 77 },
        { "FR", 84 },
        { "GB", 242 },
        { "GR", 98 },
        { "HK", 104 },
        { "HR", 108 },
        { "HU", 109 },
        { "ID", 111 },
        { "IE", 68 },
        { "IL", 117 },
        { "IN", 113 },
        { "IS", 110 },
        { "IT", 118 },
        { "JP", 122 },
        { "KR", 134 },
        { "KW", 136 },
        { "LT", 141 },
        { "LU", 147 },
        { "LV", 140 },
        { "MT", 163 },
        { "MX", 166 },
        { "MY", 167 },
        { "NL", 176 },
        { "NO", 177 },
        { "NZ", 183 },
        { "PE", 187 },
        { "PH", 201 },
        { "PK", 190 },
        { "PL", 191 },
        { "PT", 193 },
        { "QA", 197 },
        { "RO", 200 },
        { "RU", 203 },
        { "SA", 205 },
        { "SE", 221 },
        { "SG", 215 },
        { "SI", 212 },
        { "SK", 143 },
        { "TH", 227 },
        { "TR", 235 },
        { "TW", 237 },
        { "UA", 241 },
        { "US", 244 },
        { "VN", 251 },
        { "ZA", 209 },
    };
    std::string code = isoCode;
    // The keys are in capitals, so "us" becomes "US" and finds 244. The unsigned char parameter
    // matters because toupper is undefined for negative values, which a plain char can hold.
    std::transform(
        code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // The whole string must match: an empty code or "US " with a trailing space gives -1.
    const auto it = ids.find(code);
    return it == ids.end() ? -1 : it->second;
}
