.pragma library

// What an edit on a tuning page tells the window, the one way every page and panel reports it: the page
// holds a change to apply or discard (the common model's bComponentModified, which the action bar and the
// tab switch follow); the hardware card the edit belongs to holds one too (its bHardwareModified, which its
// change marker shows, and the title bar's Tuning entry through the common model's bAnyHardwareModified);
// and the usage record learns which control was touched. Apply and Discard clear both flags. The marks
// stand at once; once the edit has settled, the controller keeps them on the Workspace only where Apply
// would list a change, so an edit taken back by hand leaves nothing marked.

// The hardware cards, by their type.
var kSystemCard = 1
var kProcessorCard = 2
var kMemoryCard = 4

// An edit of the card of type `iCardType`; `iConfigID`, where given, names the control for the usage
// record. Report only an edit that changed a value: a value the page itself wrote back is no change.
function reportEdit(commonModel, iCardType, iConfigID) {
    if (!commonModel)
        return
    var cards = commonModel.hardwareListModel || []
    for (var i = 0; i < cards.length; ++i) {
        if (cards[i].iType === iCardType)
            cards[i].bHardwareModified = true
    }
    commonModel.bComponentModified = true
    if (iConfigID !== undefined && typeof commonModel.logCorvidTouched === "function")
        commonModel.logCorvidTouched(iConfigID)
    if (typeof commonModel.tuningEdited === "function")
        commonModel.tuningEdited(iCardType)
}
