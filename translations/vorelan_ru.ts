<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>StranicaFaily</name>
    <message numerus="yes">
        <source>%n эл. — в папку; Ctrl: копировать</source>
        <translation>
            <numerusform>%n эл. — в папку; Ctrl: копировать</numerusform>
            <numerusform>%n эл. — в папку; Ctrl: копировать</numerusform>
            <numerusform>%n эл. — в папку; Ctrl: копировать</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n эл.</source>
        <translation>
            <numerusform>%n эл.</numerusform>
            <numerusform>%n эл.</numerusform>
            <numerusform>%n эл.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>adb</name>
    <message numerus="yes">
        <source>adb не ответил за %n с</source>
        <translation>
            <numerusform>adb не ответил за %n с</numerusform>
            <numerusform>adb не ответил за %n с</numerusform>
            <numerusform>adb не ответил за %n с</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ekran</name>
    <message numerus="yes">
        <source>оболочка телефона не ответила за %n с</source>
        <translation>
            <numerusform>оболочка телефона не ответила за %n с</numerusform>
            <numerusform>оболочка телефона не ответила за %n с</numerusform>
            <numerusform>оболочка телефона не ответила за %n с</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>телефон не показал виртуальный экран за %n с</source>
        <translation>
            <numerusform>телефон не показал виртуальный экран за %n с</numerusform>
            <numerusform>телефон не показал виртуальный экран за %n с</numerusform>
            <numerusform>телефон не показал виртуальный экран за %n с</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>faily</name>
    <message numerus="yes">
        <source>Вырезано: %n, вставьте в другой папке</source>
        <translation>
            <numerusform>Вырезано: %n, вставьте в другой папке</numerusform>
            <numerusform>Вырезано: %n, вставьте в другой папке</numerusform>
            <numerusform>Вырезано: %n, вставьте в другой папке</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Скопировано в буфер: %n</source>
        <translation>
            <numerusform>Скопировано в буфер: %n</numerusform>
            <numerusform>Скопировано в буфер: %n</numerusform>
            <numerusform>Скопировано в буфер: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Удалено: %n элементов</source>
        <translation>
            <numerusform>Удалено: %n элемент</numerusform>
            <numerusform>Удалено: %n элемента</numerusform>
            <numerusform>Удалено: %n элементов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 и ещё %n</source>
        <translation>
            <numerusform>%1 и ещё %n</numerusform>
            <numerusform>%1 и ещё %n</numerusform>
            <numerusform>%1 и ещё %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Перемещено: %n</source>
        <translation>
            <numerusform>Перемещено: %n</numerusform>
            <numerusform>Перемещено: %n</numerusform>
            <numerusform>Перемещено: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Скопировано: %n</source>
        <translation>
            <numerusform>Скопировано: %n</numerusform>
            <numerusform>Скопировано: %n</numerusform>
            <numerusform>Скопировано: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1; пропущено: %n</source>
        <translation>
            <numerusform>%1; пропущено: %n</numerusform>
            <numerusform>%1; пропущено: %n</numerusform>
            <numerusform>%1; пропущено: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>По «%1» найдено: %n</source>
        <translation>
            <numerusform>По «%1» найдено: %n</numerusform>
            <numerusform>По «%1» найдено: %n</numerusform>
            <numerusform>По «%1» найдено: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Выбрано %n элементов: удалить их, папки — со всем, что внутри</source>
        <translation>
            <numerusform>Выбрано %n элемент: удалить их, папки — со всем, что внутри</numerusform>
            <numerusform>Выбрано %n элемента: удалить их, папки — со всем, что внутри</numerusform>
            <numerusform>Выбрано %n элементов: удалить их, папки — со всем, что внутри</numerusform>
        </translation>
    </message>
</context>
</TS>
