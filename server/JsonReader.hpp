// The board reads its requests with the flat JSON reader that the hosts read its answers with.
#pragma once

#include "drive/JsonReader.hpp"

namespace board {

using drive::appendUtf8;
using drive::decodeUtf8;
using drive::JsonObjectMap;
using drive::JsonValue;
using drive::kJsonMostMembers;
using drive::parseFlatJson;

} // namespace board
