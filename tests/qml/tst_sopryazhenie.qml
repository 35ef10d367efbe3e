import QtQuick
import QtTest
import pro.ostrovik.vorelan

// TestCase itself is invisible, so the page lives in a visible root.
Item {
    id: koren
    width: 640
    height: 600

    TestCase {
        id: test
        name: "StranicaSopryazhenie"
        when: windowShown

        Component {
            id: sObertkoy
            Item {
                anchors.fill: parent
                property alias svyaz: svyaz
                property alias stranica: stranica
                Svyaz { id: svyaz }
                StranicaSopryazhenie {
                    id: stranica
                    anchors.fill: parent
                    svyaz: svyaz
                }
            }
        }

        function sozdat() {
            const o = createTemporaryObject(sObertkoy, koren)
            verify(o)
            return o
        }

        function test_korobka_koda() {
            const o = sozdat()
            const korobka = findChild(o.stranica, "korobkaKoda")
            const podskazka = findChild(o.stranica, "podskazka")
            const indikator = findChild(o.stranica, "indikator")
            o.svyaz.setIshchem(true)
            verify(!korobka.visible)
            verify(podskazka.visible)
            verify(indikator.visible)

            o.svyaz.setTelefon("Пиксель")
            o.svyaz.setKod("6173CF9D")
            o.svyaz.setOshibka("старая ошибка")
            verify(korobka.visible)
            verify(!podskazka.visible)
            verify(!indikator.visible)
            compare(findChild(o.stranica, "kod").text, "6173CF9D")
            compare(findChild(o.stranica, "imyaTelefona").text, "Пиксель")
            // An older error stays visible below the box.
            verify(findChild(o.stranica, "oshibka").visible)
            o.svyaz.setOshibka("")
            verify(!findChild(o.stranica, "oshibka").visible)
        }

        function test_ne_moy() {
            const o = sozdat()
            o.svyaz.setKod("6173CF9D")
            o.svyaz.setSostoyanie("Сверьте код")
            const knopka = findChild(o.stranica, "neMoy")
            tryVerify(function() { return knopka.width > 0 && knopka.visible })
            mouseClick(knopka)
            compare(o.svyaz.sostoyanie, "Ждём телефон")
            compare(findChild(o.stranica, "sostoyanie").text, "Ждём телефон")
            compare(o.svyaz.kod, "")
            verify(!findChild(o.stranica, "korobkaKoda").visible)
        }

        function test_eto_moy() {
            const o = sozdat()
            o.svyaz.setKod("6173CF9D")
            o.svyaz.setSostoyanie("Сверьте код")
            const knopka = findChild(o.stranica, "etoMoy")
            tryVerify(function() { return knopka.width > 0 && knopka.visible })
            mouseClick(knopka)
            compare(o.svyaz.kod, "")
            compare(o.svyaz.sostoyanie, "Сверьте код")
            verify(!findChild(o.stranica, "korobkaKoda").visible)
        }

        function test_otklyuchit() {
            const put = domashnyayaPapka + "/.config/vorelan/sopryazhennye.json"
            verify(fayly.zapisat(put,
                '[{"imya":"A","otpechatok":"f","ustroystvo":"a"},{"imya":"B","otpechatok":"g","ustroystvo":"b"}]'))
            const o = sozdat()
            verify(!findChild(o.stranica, "podpisSpiska").visible)
            verify(!findChild(o.stranica, "spisok").visible)
            o.svyaz.setSopryazhennye(["A", "B"])
            verify(findChild(o.stranica, "podpisSpiska").visible)
            let knopka = null
            tryVerify(function() { knopka = findChild(o.stranica, "otklyuchit1"); return knopka !== null })
            compare(knopka.text, "Отключить")
            mouseClick(knopka)
            compare(o.svyaz.sopryazhennye, ["A"])
            compare(fayly.prochitat(put), '[{"imya":"A","otpechatok":"f","ustroystvo":"a"}]')
        }
    }
}
