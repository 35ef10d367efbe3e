import QtQuick
import QtTest
import pro.ostrovik.vorelan

TestCase {
    name: "Zagolovok"
    when: windowShown
    width: 300
    height: 200

    Component {
        id: sZagolovkom
        Zagolovok { width: 120 }
    }

    function test_vysota_i_tekst() {
        const z = createTemporaryObject(sZagolovkom, this, { tekst: "Очень длинное название раздела" })
        verify(z)
        compare(z.implicitHeight, 54)
        compare(z.tekst, "Очень длинное название раздела")
    }
}
