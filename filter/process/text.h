// The items that are text, and those that change how it looks.
#pragma once

#include "filter/common.h"
#include "filter/process/run.h"
#include "framework/chunker.h"
#include "framework/status.h"

namespace pagewright {

Status HandleText(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance);
Status HandleSpecialCharacter(const CHUNKITEM& item, Run& run, HTMLINSTANCE& instance);
Status HandleCounterField(const CHUNKITEM& item, const Run& run, HTMLINSTANCE& instance);
Status HandleWordString(const CHUNKITEM& item, HTMLINSTANCE& instance);
/// Takes the change in hand together with those that follow it.
Status HandleCharacterChange(Run& run, HTMLINSTANCE& instance);

/// Hands the writer what the record states.
Status SendCharacters(CharacterState& characters, HTMLINSTANCE& instance);
/// Puts all of `characters` in force again, whatever the writer was given since.
Status RestoreCharacters(CharacterState& characters, HTMLINSTANCE& instance);
/// Turns the palette colours that `record` states into plain ones.
void ResolveColours(HTMLCHARFMT& record, const HTMLINSTANCE& instance);

}  // namespace pagewright
