.pragma library

// Breaks a long text (a path, a list) after a chosen character so that no line shows more than
// `maxChars` characters where the text allows it: a line break goes before a piece that would not fit.
// Markup (a link) counts only with the characters it shows. Texts without the character, or maxChars
// under 1, are returned unchanged.
function wrapAt(text, character, maxChars, lineBreak) {
    if (character === "" || maxChars < 1 || text.indexOf(character) === -1)
        return text
    var pieces = text.split(character)
    var lines = []
    var line = ""
    for (var i = 0; i < pieces.length; ++i) {
        var piece = pieces[i] + (i < pieces.length - 1 ? character : "")
        if (line !== "" && shownLength(line) + shownLength(piece) > maxChars) {
            lines.push(line)
            line = piece
        } else {
            line += piece
        }
    }
    lines.push(line)
    return lines.join(lineBreak)
}

function shownLength(text) {
    return text.replace(/<[^>]*>/g, "").length
}
