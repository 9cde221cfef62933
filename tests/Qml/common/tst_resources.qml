import QtQuick
import QtTest

// Every file of the shared look instantiates on its own without a warning, and every image a page names
// exists in the resources.
Item {
    id: host
    width: 1328
    height: 728

    TestCase {
        name: "Resources"
        when: windowShown

        function init() {
            failOnWarning(/.*/)
        }

        function test_imagesNamedInQmlExist() {
            verify(lookProbe.imageCount() > 0, "no images in the resources")
            compare(lookProbe.missingImages(), [])
        }

        function test_instantiate_data() {
            var rows = []
            var files = lookProbe.commonQmlFiles()
            for (var i = 0; i < files.length; ++i) {
                // The style is a singleton: it is reached through its import, never created.
                if (files[i].indexOf("/Style/Style.qml") !== -1)
                    continue
                rows.push({ tag: files[i].replace("qrc:/Qml/Common/", ""), url: files[i] })
            }
            verify(rows.length > 40, "too few files: " + rows.length)
            return rows
        }
        function test_instantiate(data) {
            var component = Qt.createComponent(data.url)
            compare(component.status, Component.Ready, component.errorString())
            var object = component.createObject(host)
            verify(object !== null, data.url)
            wait(0)
            object.destroy()
            wait(0)
        }
    }
}
