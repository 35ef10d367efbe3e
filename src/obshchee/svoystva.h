#pragma once
// The one way a backend object declares its QML properties.
//
// A class lists its properties once, as an X-macro of entries
//     X(type, name, Name, initial value, RW or RO)
// and expands the list with VORELAN_SVOYSTVA inside the class body (an
// entry may carry more after these five, for other users of the same list):
//
//     #define TELEFON_SVOYSTVA(X)
//         X(bool, podklyuchen, Podklyuchen, false, RO)
//         X(QString, seriya, Seriya, {}, RW)     (each line ending in a backslash)
//     class Telefon : public QObject {
//         Q_OBJECT
//         QML_NAMED_ELEMENT(Telefon)
//         VORELAN_SVOYSTVA(TELEFON_SVOYSTVA)
//     public:
//         Q_INVOKABLE void obnovit();
//     };
//
// Each entry gives a property with a "<name>Changed" signal and a
// "set<Name>" slot. RW properties are writable from QML; RO ones are the
// object's own state, which a page reads but cannot assign (the slot stays,
// for the object itself and for tests that stage a state). Every write
// compares first and emits only on a real change.
// The expansion leaves the class in its public section.

#define VORELAN_SVOYSTVO_SIGNAL_(T, imya, Imya, nach, ...) void imya##Changed();
#define VORELAN_SVOYSTVO_SETTER_(T, imya, Imya, nach, ...) \
    void set##Imya(const T &value)                    \
    {                                                 \
        if (imya##_ == value)                         \
            return;                                   \
        imya##_ = value;                              \
        Q_EMIT imya##Changed();                       \
    }
#define VORELAN_SVOYSTVO_GETTER_(T, imya, Imya, nach, ...) \
    const T &imya() const { return imya##_; }
#define VORELAN_SVOYSTVO_POLE_(T, imya, Imya, nach, ...) T imya##_ = nach;
#define VORELAN_SVOYSTVO_DOSTUP_RW_(T, imya, Imya) \
    Q_PROPERTY(T imya READ imya WRITE set##Imya NOTIFY imya##Changed)
#define VORELAN_SVOYSTVO_DOSTUP_RO_(T, imya, Imya) \
    Q_PROPERTY(T imya READ imya NOTIFY imya##Changed)
#define VORELAN_SVOYSTVO_QPROPERTY_(T, imya, Imya, nach, dostup, ...) \
    VORELAN_SVOYSTVO_DOSTUP_##dostup##_(T, imya, Imya)

#define VORELAN_SVOYSTVA(SPISOK)             \
    SPISOK(VORELAN_SVOYSTVO_QPROPERTY_)      \
private:                                     \
    SPISOK(VORELAN_SVOYSTVO_POLE_)           \
Q_SIGNALS:                                   \
    SPISOK(VORELAN_SVOYSTVO_SIGNAL_)         \
public Q_SLOTS:                              \
    SPISOK(VORELAN_SVOYSTVO_SETTER_)         \
public:                                      \
    SPISOK(VORELAN_SVOYSTVO_GETTER_)
