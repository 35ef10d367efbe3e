<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>BokovayaPanel</name>
    <message>
        <source>Разделы</source>
        <translation>Sections</translation>
    </message>
    <message>
        <source>Язык интерфейса</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>Язык сменится при следующем запуске</source>
        <translation>The language changes at the next start</translation>
    </message>
</context>
<context>
    <name>KartochkaTelefona</name>
    <message>
        <source>Нет телефона</source>
        <translation>No phone</translation>
    </message>
    <message>
        <source>Переподключение…</source>
        <translation>Reconnecting…</translation>
    </message>
    <message>
        <source>не подключён</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>Отключить</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Отключить телефон</source>
        <translation>Disconnect the phone</translation>
    </message>
</context>
<context>
    <name>NetTelefona</name>
    <message>
        <source>Режим разработчика</source>
        <translation>Developer mode</translation>
    </message>
    <message>
        <source>Настройки → О телефоне → «Номер сборки» 7 раз</source>
        <translation>Settings → About phone → “Build number” 7 times</translation>
    </message>
    <message>
        <source>Беспроводная отладка</source>
        <translation>Wireless debugging</translation>
    </message>
    <message>
        <source>Настройки → Система и обновления → Для разработчиков</source>
        <translation>Settings → System &amp; updates → Developer options</translation>
    </message>
    <message>
        <source>Подключение по коду</source>
        <translation>Pairing with a code</translation>
    </message>
    <message>
        <source>адрес с портом и код появятся на экране телефона</source>
        <translation>the address with its port and the code appear on the phone&apos;s screen</translation>
    </message>
    <message>
        <source>Телефон не подключён</source>
        <translation>No phone connected</translation>
    </message>
    <message>
        <source>Подключите телефон по Wi-Fi</source>
        <translation>Connect your phone over Wi-Fi</translation>
    </message>
    <message>
        <source>Адрес и порт</source>
        <translation>Address and port</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>шесть цифр</source>
        <translation>six digits</translation>
    </message>
    <message>
        <source>Подключить</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Искать в сети</source>
        <translation>Search the network</translation>
    </message>
    <message>
        <source>Включить Wi-Fi по кабелю</source>
        <translation>Turn on Wi-Fi over the cable</translation>
    </message>
    <message>
        <source>Найдены в сети</source>
        <translation>Found on the network</translation>
    </message>
    <message>
        <source>Подключить %1</source>
        <translation>Connect %1</translation>
    </message>
    <message>
        <source>Телефоны, которые adb пока не может использовать</source>
        <translation>Phones adb cannot use yet</translation>
    </message>
    <message>
        <source>Не готовы</source>
        <translation>Not ready</translation>
    </message>
    <message>
        <source>Или по QR-коду</source>
        <translation>Or by QR code</translation>
    </message>
    <message>
        <source>Для сопряжения по QR-коду нужна служба avahi-daemon: установите и запустите её (sudo systemctl enable --now avahi-daemon), и здесь появится код.</source>
        <translation>Pairing by QR code needs the avahi-daemon service: install and start it (sudo systemctl enable --now avahi-daemon), and the code appears here.</translation>
    </message>
    <message>
        <source>QR-код для сопряжения</source>
        <translation>QR code for pairing</translation>
    </message>
    <message>
        <source>Беспроводная отладка → «Подключить устройство с помощью QR-кода»</source>
        <translation>Wireless debugging → “Pair device with QR code”</translation>
    </message>
</context>
<context>
    <name>StranicaEkran</name>
    <message>
        <source>Экран</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Начать трансляцию</source>
        <translation>Start mirroring</translation>
    </message>
    <message>
        <source>%1×%2 · %3 Мбит/с</source>
        <translation>%1×%2 · %3 Mbit/s</translation>
    </message>
    <message>
        <source>Экран телефона</source>
        <translation>Phone screen</translation>
    </message>
    <message>
        <source>Телефон запускает трансляцию</source>
        <translation>The phone is starting the mirroring</translation>
    </message>
    <message>
        <source>Трансляция не идёт</source>
        <translation>Not mirroring</translation>
    </message>
    <message>
        <source>Снимок</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>Остановить запись</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>Запись</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Размер кадра</source>
        <translation>Frame size</translation>
    </message>
    <message>
        <source>Битрейт</source>
        <translation>Bit rate</translation>
    </message>
    <message>
        <source>Управлять телефоном</source>
        <translation>Control the phone</translation>
    </message>
    <message>
        <source>Нажатия, прокрутка и клавиши на картинке идут на телефон</source>
        <translation>Clicks, scrolling and keys on the picture go to the phone</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Кнопка «Назад» телефона (также правая кнопка мыши на картинке)</source>
        <translation>The phone&apos;s Back button (also the right mouse button on the picture)</translation>
    </message>
    <message>
        <source>Домой</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Кнопка «Домой» телефона (также средняя кнопка мыши на картинке)</source>
        <translation>The phone&apos;s Home button (also the middle mouse button on the picture)</translation>
    </message>
    <message>
        <source>Недавние</source>
        <translation>Recents</translation>
    </message>
    <message>
        <source>Недавние приложения телефона</source>
        <translation>The phone&apos;s recent apps</translation>
    </message>
    <message>
        <source>Питание</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Кнопка питания телефона: погасить или включить экран</source>
        <translation>The phone&apos;s power button: turn the screen off or on</translation>
    </message>
    <message>
        <source>Громче</source>
        <translation>Louder</translation>
    </message>
    <message>
        <source>Громкость телефона выше</source>
        <translation>The phone&apos;s volume up</translation>
    </message>
    <message>
        <source>Тише</source>
        <translation>Quieter</translation>
    </message>
    <message>
        <source>Громкость телефона ниже</source>
        <translation>The phone&apos;s volume down</translation>
    </message>
</context>
<context>
    <name>StranicaFaily</name>
    <message>
        <source>Файлы</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Папка</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Отправить</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Скачать</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Установить приложение</source>
        <translation>Install app</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Фильтр по имени</source>
        <translation>Filter by name</translation>
    </message>
    <message>
        <source>Искать глубже</source>
        <translation>Search below</translation>
    </message>
    <message>
        <source>Закрыть поиск</source>
        <translation>Close search</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Найденное</source>
        <translation>Search results</translation>
    </message>
    <message>
        <source>Содержимое папки %1</source>
        <translation>Contents of the folder %1</translation>
    </message>
    <message>
        <source>Папка %1</source>
        <translation>Folder %1</translation>
    </message>
    <message>
        <source>Файл %1</source>
        <translation>File %1</translation>
    </message>
    <message>
        <source>Имя нельзя точно прочитать из списка телефона: действия с ним недоступны</source>
        <translation>The name cannot be read exactly from the phone&apos;s listing: no action can be taken on it</translation>
    </message>
    <message>
        <source>Новое имя</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>Ничего не подходит под фильтр</source>
        <translation>Nothing matches the filter</translation>
    </message>
    <message>
        <source>Папка пуста</source>
        <translation>The folder is empty</translation>
    </message>
    <message numerus="yes">
        <source>%n эл. — в папку; Ctrl: копировать</source>
        <translation>
            <numerusform>%n item — into the folder; Ctrl: copy</numerusform>
            <numerusform>%n items — into the folder; Ctrl: copy</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n эл.</source>
        <translation>
            <numerusform>%n item</numerusform>
            <numerusform>%n items</numerusform>
        </translation>
    </message>
    <message>
        <source>Отправить на телефон</source>
        <translation>Send to the phone</translation>
    </message>
    <message>
        <source>Установить приложение на телефон</source>
        <translation>Install an app on the phone</translation>
    </message>
    <message>
        <source>Приложения Android (*.apk *.APK)</source>
        <translation>Android apps (*.apk *.APK)</translation>
    </message>
    <message>
        <source>Новая папка</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>имя папки</source>
        <translation>folder name</translation>
    </message>
    <message>
        <source>Имя папки</source>
        <translation>Folder name</translation>
    </message>
    <message>
        <source>Такие имена уже есть</source>
        <translation>These names are taken</translation>
    </message>
    <message>
        <source>Пропустить</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Сохранить обе</source>
        <translation>Keep both</translation>
    </message>
    <message>
        <source>Удалить с телефона</source>
        <translation>Delete from the phone</translation>
    </message>
</context>
<context>
    <name>StranicaObzor</name>
    <message>
        <source>Обзор</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Система</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Подключение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Батарея</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Включить Wi-Fi по кабелю</source>
        <translation>Turn on Wi-Fi over the cable</translation>
    </message>
    <message>
        <source>Снимок экрана</source>
        <translation>Screenshot</translation>
    </message>
</context>
<context>
    <name>StranicaSopryazhenie</name>
    <message>
        <source>Сопряжение</source>
        <translation>Pairing</translation>
    </message>
    <message>
        <source>Ждём телефон в сети</source>
        <translation>Waiting for a phone on the network</translation>
    </message>
    <message>
        <source>Откройте vorelan на телефоне. Оба устройства должны быть в одной сети Wi-Fi.</source>
        <translation>Open vorelan on the phone. Both devices must be on the same Wi-Fi network.</translation>
    </message>
    <message>
        <source>Такой же код показан на телефоне. Совпадает — подтвердите.</source>
        <translation>The phone shows the same code. If it matches, confirm.</translation>
    </message>
    <message>
        <source>Не мой</source>
        <translation>Not mine</translation>
    </message>
    <message>
        <source>Это мой телефон</source>
        <translation>This is my phone</translation>
    </message>
    <message>
        <source>Сопряжённые телефоны</source>
        <translation>Paired phones</translation>
    </message>
    <message>
        <source>Отключить</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Отключить %1</source>
        <translation>Disconnect %1</translation>
    </message>
</context>
<context>
    <name>adb</name>
    <message>
        <source>adb не запустился: %1</source>
        <translation>adb did not start: %1</translation>
    </message>
    <message>
        <source>adb выдал больше %1 МБ, команда прервана</source>
        <translation>adb printed more than %1 MB; the command was stopped</translation>
    </message>
    <message numerus="yes">
        <source>adb не ответил за %n с</source>
        <translation>
            <numerusform>adb did not answer within %n second</numerusform>
            <numerusform>adb did not answer within %n seconds</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ekran</name>
    <message>
        <source>Запись прервана: %1</source>
        <translation>Recording interrupted: %1</translation>
    </message>
    <message>
        <source>Трансляция остановлена: выбран другой телефон</source>
        <translation>Mirroring stopped: another phone was chosen</translation>
    </message>
    <message>
        <source>Снимок не сделан: трансляция не идёт</source>
        <translation>No snapshot taken: not mirroring</translation>
    </message>
    <message>
        <source>Управление телефоном недоступно: %1</source>
        <translation>Phone control is unavailable: %1</translation>
    </message>
    <message>
        <source>Запись не начата: трансляция не идёт</source>
        <translation>Recording not started: not mirroring</translation>
    </message>
    <message>
        <source>запись недоступна</source>
        <translation>recording is unavailable</translation>
    </message>
    <message>
        <source>Запись не начата: %1</source>
        <translation>Recording not started: %1</translation>
    </message>
    <message>
        <source>поток оборвался: %1</source>
        <translation>the stream broke off: %1</translation>
    </message>
    <message>
        <source>поток оборвался: соединение закрылось раньше, чем пришли все данные</source>
        <translation>the stream broke off: the connection closed before all the data came</translation>
    </message>
    <message>
        <source>телефон отключил видео</source>
        <translation>the phone turned the video off</translation>
    </message>
    <message>
        <source>телефон не смог настроить кодировщик видео</source>
        <translation>the phone could not set up its video encoder</translation>
    </message>
    <message>
        <source>телефон прислал видео в неизвестном формате</source>
        <translation>the phone sent video in an unknown format</translation>
    </message>
    <message>
        <source>телефон прислал непонятный заголовок видео</source>
        <translation>the phone sent a video header that makes no sense</translation>
    </message>
    <message>
        <source>телефон прислал непонятный заголовок кадра</source>
        <translation>the phone sent a frame header that makes no sense</translation>
    </message>
    <message>
        <source>Звук телефон не отдаёт: нужен Android 11 или новее</source>
        <translation>The phone gives no sound: that needs Android 11 or newer</translation>
    </message>
    <message>
        <source>Звук не настроился на телефоне</source>
        <translation>The sound could not be set up on the phone</translation>
    </message>
    <message>
        <source>Телефон прислал звук в неизвестном формате</source>
        <translation>The phone sent sound in an unknown format</translation>
    </message>
    <message>
        <source>Звука не будет: %1</source>
        <translation>No sound: %1</translation>
    </message>
    <message>
        <source>Звук прервался: %1</source>
        <translation>The sound broke off: %1</translation>
    </message>
    <message>
        <source>Управление телефоном недоступно: телефон не принимает ввод от компьютера (%1). На некоторых телефонах для этого нужно включить отдельный переключатель в параметрах разработчика</source>
        <translation>Phone control is unavailable: the phone does not accept input from the computer (%1). Some phones need a separate switch in the developer options for this</translation>
    </message>
    <message>
        <source>без объяснений</source>
        <translation>without a reason</translation>
    </message>
    <message>
        <source>оболочка телефона закрылась: %1</source>
        <translation>the phone&apos;s shell closed: %1</translation>
    </message>
    <message numerus="yes">
        <source>оболочка телефона не ответила за %n с</source>
        <translation>
            <numerusform>the phone&apos;s shell did not answer within %n second</numerusform>
            <numerusform>the phone&apos;s shell did not answer within %n seconds</numerusform>
        </translation>
    </message>
    <message>
        <source>остановлено</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>uinput закрылся: %1</source>
        <translation>uinput closed: %1</translation>
    </message>
    <message numerus="yes">
        <source>телефон не показал виртуальный экран за %n с</source>
        <translation>
            <numerusform>the phone did not list the virtual screen within %n second</numerusform>
            <numerusform>the phone did not list the virtual screen within %n seconds</numerusform>
        </translation>
    </message>
    <message>
        <source>Управление телефоном недоступно: на телефоне нет ни uinput, ни input</source>
        <translation>Phone control is unavailable: the phone has neither uinput nor input</translation>
    </message>
    <message>
        <source>Управление телефоном прервалось: %1</source>
        <translation>Phone control broke off: %1</translation>
    </message>
    <message>
        <source>Этот знак не передаётся на телефон: наберите его на самом телефоне</source>
        <translation>This character cannot be sent to the phone: type it on the phone itself</translation>
    </message>
    <message>
        <source>телефон ответил на вопрос о вводе не так, как ожидалось</source>
        <translation>the phone answered the question about input in an unexpected way</translation>
    </message>
    <message>
        <source>телефон не сообщил размер экрана</source>
        <translation>the phone did not tell its screen size</translation>
    </message>
    <message>
        <source>в системе нет декодера H.264</source>
        <translation>the system has no H.264 decoder</translation>
    </message>
    <message>
        <source>не удалось выделить декодер</source>
        <translation>could not allocate the decoder</translation>
    </message>
    <message>
        <source>декодер не открылся</source>
        <translation>the decoder did not open</translation>
    </message>
    <message>
        <source>не удалось выделить буферы декодера</source>
        <translation>could not allocate the decoder&apos;s buffers</translation>
    </message>
    <message>
        <source>не удалось подготовить перевод кадра</source>
        <translation>could not prepare the frame conversion</translation>
    </message>
    <message>
        <source>не хватило памяти под кадр</source>
        <translation>not enough memory for the frame</translation>
    </message>
    <message>
        <source>Снимок %1</source>
        <translation>Snapshot %1</translation>
    </message>
    <message>
        <source>Запись %1</source>
        <translation>Recording %1</translation>
    </message>
    <message>
        <source>Снимок сохранён в %1</source>
        <translation>Snapshot saved in %1</translation>
    </message>
    <message>
        <source>Снимок не сохранён: %1</source>
        <translation>Snapshot not saved: %1</translation>
    </message>
    <message>
        <source>Снимок не сохранён в %1</source>
        <translation>Snapshot not saved in %1</translation>
    </message>
    <message>
        <source>трансляция ещё не прислала первый кадр</source>
        <translation>the mirroring has not sent its first frame yet</translation>
    </message>
    <message>
        <source>недопустимое имя файла записи</source>
        <translation>the recording&apos;s file name is not allowed</translation>
    </message>
    <message>
        <source>не удалось подготовить файл записи</source>
        <translation>could not prepare the recording&apos;s file</translation>
    </message>
    <message>
        <source>не удалось добавить видео в запись</source>
        <translation>could not add the video to the recording</translation>
    </message>
    <message>
        <source>не хватило памяти под заголовок записи</source>
        <translation>not enough memory for the recording&apos;s header</translation>
    </message>
    <message>
        <source>не удалось добавить звук в запись</source>
        <translation>could not add the sound to the recording</translation>
    </message>
    <message>
        <source>не удалось создать файл %1</source>
        <translation>could not create the file %1</translation>
    </message>
    <message>
        <source>не удалось записать заголовок файла</source>
        <translation>could not write the file&apos;s header</translation>
    </message>
    <message>
        <source>запись в файл не удалась</source>
        <translation>writing to the file failed</translation>
    </message>
    <message>
        <source>не хватило памяти под пакет записи</source>
        <translation>not enough memory for a recording packet</translation>
    </message>
    <message>
        <source>файл записи не дописан</source>
        <translation>the recording&apos;s file was not finished</translation>
    </message>
    <message>
        <source>сбой записи: %1</source>
        <translation>recording failure: %1</translation>
    </message>
    <message>
        <source>Запись сохранена в %1</source>
        <translation>Recording saved in %1</translation>
    </message>
    <message>
        <source>Запись не сохранилась: %1</source>
        <translation>Recording not saved: %1</translation>
    </message>
    <message>
        <source>сбой трансляции: не хватило памяти</source>
        <translation>mirroring failure: not enough memory</translation>
    </message>
    <message>
        <source>сбой трансляции: %1</source>
        <translation>mirroring failure: %1</translation>
    </message>
    <message>
        <source>нет файла сервера трансляции (scrcpy-server версии 4.1): программа ищет его в %1 и в %2</source>
        <translation>the mirroring server file is missing (scrcpy-server version 4.1): the program looks for it at %1 and at %2</translation>
    </message>
    <message>
        <source>сервер трансляции не запустился: %1</source>
        <translation>the mirroring server did not start: %1</translation>
    </message>
    <message>
        <source>трансляция остановлена</source>
        <translation>mirroring stopped</translation>
    </message>
    <message>
        <source>сервер ещё не готов</source>
        <translation>the server is not ready yet</translation>
    </message>
    <message>
        <source>телефон не отдал поток: %1</source>
        <translation>the phone did not give the stream: %1</translation>
    </message>
    <message>
        <source>телефон не отдал звук: %1</source>
        <translation>the phone did not give the sound: %1</translation>
    </message>
    <message>
        <source>в системе нет декодера Opus</source>
        <translation>the system has no Opus decoder</translation>
    </message>
    <message>
        <source>не удалось выделить декодер звука</source>
        <translation>could not allocate the sound decoder</translation>
    </message>
    <message>
        <source>декодер звука не открылся</source>
        <translation>the sound decoder did not open</translation>
    </message>
    <message>
        <source>не удалось подготовить перевод звука</source>
        <translation>could not prepare the sound conversion</translation>
    </message>
    <message>
        <source>Звука не будет: не удалось запустить поток звука</source>
        <translation>No sound: could not start the sound thread</translation>
    </message>
    <message>
        <source>вывод звука PulseAudio недоступен</source>
        <translation>PulseAudio sound output is unavailable</translation>
    </message>
    <message>
        <source>не удалось подготовить вывод звука</source>
        <translation>could not prepare the sound output</translation>
    </message>
    <message>
        <source>звуковой сервер не принял поток</source>
        <translation>the sound server did not accept the stream</translation>
    </message>
    <message>
        <source>не хватило памяти под звук</source>
        <translation>not enough memory for the sound</translation>
    </message>
    <message>
        <source>звуковой сервер перестал принимать звук</source>
        <translation>the sound server stopped accepting sound</translation>
    </message>
    <message>
        <source>звуковой сервер не доиграл звук</source>
        <translation>the sound server did not finish playing the sound</translation>
    </message>
</context>
<context>
    <name>faily</name>
    <message>
        <source>Имя «%1» нельзя точно прочитать из списка телефона (перевод строки, управляющий знак, неверный UTF-8, « -&gt; » в имени ссылки или повтор имени): действие отменено, чтобы не задеть другой файл</source>
        <translation>The name “%1” cannot be read exactly from the phone&apos;s listing (a line break, a control character, invalid UTF-8, “ -&gt; ” in a link&apos;s name or a repeated name): the action was cancelled so as not to touch another file</translation>
    </message>
    <message>
        <source>Открыто: %1</source>
        <translation>Opened: %1</translation>
    </message>
    <message>
        <source>Открытие: %1</source>
        <translation>Opening: %1</translation>
    </message>
    <message>
        <source>Не нашлось программы, чтобы открыть «%1»</source>
        <translation>No program was found to open “%1”</translation>
    </message>
    <message>
        <source>Скачать можно только в папку на этом компьютере, а не в «%1»</source>
        <translation>Downloads go only into a folder on this computer, not into “%1”</translation>
    </message>
    <message numerus="yes">
        <source>Вырезано: %n, вставьте в другой папке</source>
        <translation>
            <numerusform>Cut: %n item, paste it in another folder</numerusform>
            <numerusform>Cut: %n items, paste them in another folder</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Скопировано в буфер: %n</source>
        <translation>
            <numerusform>Copied to the clipboard: %n item</numerusform>
            <numerusform>Copied to the clipboard: %n items</numerusform>
        </translation>
    </message>
    <message>
        <source>Поиск «%1» в %2…</source>
        <translation>Searching for “%1” in %2…</translation>
    </message>
    <message>
        <source>Путь «%1» нельзя точно прочитать из ответа телефона: папка не открыта, чтобы не попасть в другую</source>
        <translation>The path “%1” cannot be read exactly from the phone&apos;s answer: the folder was not opened, so as not to open another one</translation>
    </message>
    <message>
        <source>Установка: %1</source>
        <translation>Installing: %1</translation>
    </message>
    <message>
        <source>Перемещение…</source>
        <translation>Moving…</translation>
    </message>
    <message>
        <source>Копирование…</source>
        <translation>Copying…</translation>
    </message>
    <message>
        <source>Свободно %1 из %2</source>
        <translation>%1 free of %2</translation>
    </message>
    <message>
        <source>не удалось сохранить миниатюру %1</source>
        <translation>could not save the thumbnail of %1</translation>
    </message>
    <message>
        <source>не удалось сохранить миниатюру в %1: %2</source>
        <translation>could not save the thumbnail in %1: %2</translation>
    </message>
    <message>
        <source>не удалось создать папку %1: %2</source>
        <translation>could not create the folder %1: %2</translation>
    </message>
    <message>
        <source>остановлено</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>в файле %1 нет встроенной миниатюры, а целиком он слишком велик</source>
        <translation>%1 has no embedded thumbnail and is too large to fetch whole</translation>
    </message>
    <message>
        <source>не удалось создать временный файл в %1: %2</source>
        <translation>could not create a temporary file in %1: %2</translation>
    </message>
    <message>
        <source>файл %1 получен не целиком</source>
        <translation>%1 was not received whole</translation>
    </message>
    <message>
        <source>не удалось прочитать изображение %1: %2</source>
        <translation>could not read the image %1: %2</translation>
    </message>
    <message>
        <source>Удалено: %1</source>
        <translation>Deleted: %1</translation>
    </message>
    <message numerus="yes">
        <source>Удалено: %n элементов</source>
        <translation>
            <numerusform>Deleted: %n item</numerusform>
            <numerusform>Deleted: %n items</numerusform>
        </translation>
    </message>
    <message>
        <source>Отправлено: %1</source>
        <translation>Sent: %1</translation>
    </message>
    <message>
        <source>Отправлено: %1 из %2</source>
        <translation>Sent: %1 of %2</translation>
    </message>
    <message>
        <source>Отменено</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>%1 из %2 (%3 %)</source>
        <translation>%1 of %2 (%3%)</translation>
    </message>
    <message>
        <source>%1, %2/с, осталось %3</source>
        <translation>%1, %2/s, %3 left</translation>
    </message>
    <message>
        <source>%1, %2/с</source>
        <translation>%1, %2/s</translation>
    </message>
    <message>
        <source>%1 из %2 · %3</source>
        <translation>%1 of %2 · %3</translation>
    </message>
    <message>
        <source>не удалось создать файл в папке %1: %2</source>
        <translation>could not create a file in the folder %1: %2</translation>
    </message>
    <message>
        <source>adb не записал файл</source>
        <translation>adb did not write the file</translation>
    </message>
    <message>
        <source>размер скачанного (%1 Б) не совпал с размером на телефоне (%2 Б)</source>
        <translation>the size downloaded (%1 B) does not match the size on the phone (%2 B)</translation>
    </message>
    <message>
        <source>Имя не может быть пустым</source>
        <translation>A name cannot be empty</translation>
    </message>
    <message>
        <source>Имена «.» и «..» значат саму папку и папку над ней: дать их нельзя</source>
        <translation>The names “.” and “..” mean the folder itself and the folder above it: they cannot be given</translation>
    </message>
    <message>
        <source>В имени не может быть знака «/»: он разделяет папки</source>
        <translation>A name cannot hold “/”: it separates folders</translation>
    </message>
    <message>
        <source>В имени не может быть управляющих знаков, таких как перевод строки</source>
        <translation>A name cannot hold control characters such as a line break</translation>
    </message>
    <message>
        <source>Имя длиннее %1 байт: столько файловая система не примет</source>
        <translation>The name is longer than %1 bytes: the file system will not take that much</translation>
    </message>
    <message>
        <source>В папке уже есть «%1»: имя не изменено</source>
        <translation>The folder already has “%1”: the name was not changed</translation>
    </message>
    <message>
        <source>Переименовано: «%1» → «%2»</source>
        <translation>Renamed: “%1” → “%2”</translation>
    </message>
    <message numerus="yes">
        <source>%1 и ещё %n</source>
        <translation>
            <numerusform>%1 and %n more</numerusform>
            <numerusform>%1 and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>В папке «%1» уже есть %2. Пропустить их или сохранить обе копии, дав новым имена с номером?</source>
        <translation>The folder “%1” already has %2. Skip them, or keep both copies, giving the new ones numbered names?</translation>
    </message>
    <message>
        <source>Перемещено: %1</source>
        <translation>Moved: %1</translation>
    </message>
    <message>
        <source>Скопировано: %1</source>
        <translation>Copied: %1</translation>
    </message>
    <message numerus="yes">
        <source>Перемещено: %n</source>
        <translation>
            <numerusform>Moved: %n item</numerusform>
            <numerusform>Moved: %n items</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Скопировано: %n</source>
        <translation>
            <numerusform>Copied: %n item</numerusform>
            <numerusform>Copied: %n items</numerusform>
        </translation>
    </message>
    <message>
        <source>Папку «%1» нельзя поместить в саму себя</source>
        <translation>The folder “%1” cannot go into itself</translation>
    </message>
    <message>
        <source>Уже в этой папке</source>
        <translation>Already in this folder</translation>
    </message>
    <message>
        <source>Ничего не вставлено: все эти имена там уже заняты</source>
        <translation>Nothing was pasted: all these names are taken there</translation>
    </message>
    <message>
        <source>Не перемещено, такое имя там уже есть: %1</source>
        <translation>Not moved, the name is taken there: %1</translation>
    </message>
    <message numerus="yes">
        <source>%1; пропущено: %n</source>
        <translation>
            <numerusform>%1; skipped: %n</numerusform>
            <numerusform>%1; skipped: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Ничего не найдено по «%1»</source>
        <translation>Nothing found for “%1”</translation>
    </message>
    <message>
        <source>По «%1» найдено больше %2: показаны первые %2, уточните запрос</source>
        <translation>More than %2 found for “%1”: the first %2 are shown, narrow the search</translation>
    </message>
    <message numerus="yes">
        <source>По «%1» найдено: %n</source>
        <translation>
            <numerusform>%n found for “%1”</numerusform>
            <numerusform>%n found for “%1”</numerusform>
        </translation>
    </message>
    <message>
        <source>на телефоне не хватает места</source>
        <translation>not enough space on the phone</translation>
    </message>
    <message>
        <source>на диске не хватает места (нужно %1, свободно %2)</source>
        <translation>not enough space on the disk (%1 needed, %2 free)</translation>
    </message>
    <message>
        <source>на диске не хватает места (свободно %1)</source>
        <translation>not enough space on the disk (%1 free)</translation>
    </message>
    <message>
        <source>на диске не хватает места</source>
        <translation>not enough space on the disk</translation>
    </message>
    <message>
        <source>папка %1 открыта только для чтения</source>
        <translation>the folder %1 is read-only</translation>
    </message>
    <message>
        <source>папка на телефоне открыта только для чтения</source>
        <translation>the folder on the phone is read-only</translation>
    </message>
    <message>
        <source>нет права записи в папку %1</source>
        <translation>no permission to write to the folder %1</translation>
    </message>
    <message>
        <source>телефон не дал прочитать файл</source>
        <translation>the phone did not allow reading the file</translation>
    </message>
    <message>
        <source>телефон не дал записать в эту папку</source>
        <translation>the phone did not allow writing to this folder</translation>
    </message>
    <message>
        <source>нет права читать файл на компьютере</source>
        <translation>no permission to read the file on the computer</translation>
    </message>
    <message>
        <source>папки %1 больше нет</source>
        <translation>the folder %1 is gone</translation>
    </message>
    <message>
        <source>файла больше нет на телефоне</source>
        <translation>the file is no longer on the phone</translation>
    </message>
    <message>
        <source>папки больше нет на телефоне</source>
        <translation>the folder is no longer on the phone</translation>
    </message>
    <message>
        <source>файла больше нет на компьютере</source>
        <translation>the file is no longer on the computer</translation>
    </message>
    <message>
        <source>имя слишком длинное для этого диска</source>
        <translation>the name is too long for this disk</translation>
    </message>
    <message>
        <source>имя слишком длинное для телефона</source>
        <translation>the name is too long for the phone</translation>
    </message>
    <message>
        <source>Папка «%1» не скачана: %2</source>
        <translation>Folder “%1” not downloaded: %2</translation>
    </message>
    <message>
        <source>Папка «%1» не отправлена: %2</source>
        <translation>Folder “%1” not sent: %2</translation>
    </message>
    <message>
        <source>Файл «%1» не скачан: %2</source>
        <translation>File “%1” not downloaded: %2</translation>
    </message>
    <message>
        <source>Файл «%1» не отправлен: %2</source>
        <translation>File “%1” not sent: %2</translation>
    </message>
    <message>
        <source>Папка «%1» не скачана (файл «%2»): %3</source>
        <translation>Folder “%1” not downloaded (file “%2”): %3</translation>
    </message>
    <message>
        <source>Папка «%1» не отправлена (файл «%2»): %3</source>
        <translation>Folder “%1” not sent (file “%2”): %3</translation>
    </message>
    <message>
        <source>Файл «%1» не скачан (файл «%2»): %3</source>
        <translation>File “%1” not downloaded (file “%2”): %3</translation>
    </message>
    <message>
        <source>Файл «%1» не отправлен (файл «%2»): %3</source>
        <translation>File “%1” not sent (file “%2”): %3</translation>
    </message>
    <message>
        <source>adb завершился с ошибкой</source>
        <translation>adb ended with an error</translation>
    </message>
    <message>
        <source>имя «%1» нельзя точно прочитать из списка телефона</source>
        <translation>the name “%1” cannot be read exactly from the phone&apos;s listing</translation>
    </message>
    <message>
        <source>не удалось создать папку в %1: %2</source>
        <translation>could not create a folder in %1: %2</translation>
    </message>
    <message>
        <source>adb его не записал</source>
        <translation>adb did not write it</translation>
    </message>
    <message>
        <source>Скачано в %1: %2</source>
        <translation>Downloaded to %1: %2</translation>
    </message>
    <message>
        <source>Скачано в %1: %2 из %3</source>
        <translation>Downloaded to %1: %2 of %3</translation>
    </message>
    <message>
        <source>это приложение уже установлено</source>
        <translation>this app is already installed</translation>
    </message>
    <message>
        <source>файл повреждён или это не приложение Android</source>
        <translation>the file is damaged or not an Android app</translation>
    </message>
    <message>
        <source>телефон не смог открыть файл приложения</source>
        <translation>the phone could not open the app file</translation>
    </message>
    <message>
        <source>приложение с таким именем пакета уже есть</source>
        <translation>an app with this package name is already there</translation>
    </message>
    <message>
        <source>приложению нужен общий пользователь, которого на телефоне нет</source>
        <translation>the app needs a shared user the phone does not have</translation>
    </message>
    <message>
        <source>на телефоне стоит это же приложение с другой подписью: удалите его и установите снова</source>
        <translation>the phone has this app with another signature: uninstall it and install again</translation>
    </message>
    <message>
        <source>подпись не сходится с подписью приложений того же общего пользователя</source>
        <translation>the signature does not match that of the apps with the same shared user</translation>
    </message>
    <message>
        <source>приложению нужна библиотека, которой на телефоне нет</source>
        <translation>the app needs a library the phone does not have</translation>
    </message>
    <message>
        <source>телефон не смог убрать прежнюю версию</source>
        <translation>the phone could not remove the earlier version</translation>
    </message>
    <message>
        <source>телефон не смог подготовить код приложения</source>
        <translation>the phone could not prepare the app&apos;s code</translation>
    </message>
    <message>
        <source>приложению нужна более новая версия Android</source>
        <translation>the app needs a newer version of Android</translation>
    </message>
    <message>
        <source>приложение спорит с уже установленным за одно и то же хранилище данных</source>
        <translation>the app and an installed one claim the same data store</translation>
    </message>
    <message>
        <source>приложение рассчитано на более старую версию Android</source>
        <translation>the app is made for an older version of Android</translation>
    </message>
    <message>
        <source>это тестовая сборка, а обычная установка таких не ставит</source>
        <translation>this is a test build, which an ordinary install does not take</translation>
    </message>
    <message>
        <source>приложение собрано для процессора другого типа</source>
        <translation>the app is built for another type of processor</translation>
    </message>
    <message>
        <source>у телефона нет возможности, без которой приложение не работает</source>
        <translation>the phone lacks a feature the app cannot work without</translation>
    </message>
    <message>
        <source>телефон не смог записать приложение в его место хранения</source>
        <translation>the phone could not write the app to its storage</translation>
    </message>
    <message>
        <source>приложение нельзя поставить в выбранное место хранения</source>
        <translation>the app cannot be installed in the chosen storage</translation>
    </message>
    <message>
        <source>место хранения, куда ставится приложение, недоступно</source>
        <translation>the storage the app goes to is not available</translation>
    </message>
    <message>
        <source>телефон не успел проверить приложение</source>
        <translation>the phone ran out of time verifying the app</translation>
    </message>
    <message>
        <source>телефон не пропустил приложение при проверке</source>
        <translation>the phone rejected the app when verifying it</translation>
    </message>
    <message>
        <source>файл приложения изменился во время установки</source>
        <translation>the app file changed during the install</translation>
    </message>
    <message>
        <source>данные прежней версии не подходят к новой: удалите её и установите снова</source>
        <translation>the earlier version&apos;s data do not fit the new one: uninstall it and install again</translation>
    </message>
    <message>
        <source>на телефоне уже стоит более новая версия этого приложения</source>
        <translation>the phone already has a newer version of this app</translation>
    </message>
    <message>
        <source>эта версия устроена по-старому, а установленная — по-новому: сначала удалите её</source>
        <translation>this version is built the old way and the installed one the new way: uninstall that first</translation>
    </message>
    <message>
        <source>телефон запрещает ставить приложения через отладку: разрешите это в настройках для разработчиков</source>
        <translation>the phone does not allow installing apps over debugging: allow it in the developer options</translation>
    </message>
    <message>
        <source>установку отменили на телефоне</source>
        <translation>the install was cancelled on the phone</translation>
    </message>
    <message>
        <source>в установщике телефона случилась ошибка</source>
        <translation>the phone&apos;s installer had an error</translation>
    </message>
    <message>
        <source>приложение написано для слишком старой версии Android, и телефон его не ставит</source>
        <translation>the app is written for too old a version of Android, and the phone does not install it</translation>
    </message>
    <message>
        <source>установка прервалась на телефоне</source>
        <translation>the install broke off on the phone</translation>
    </message>
    <message>
        <source>это не файл приложения Android</source>
        <translation>this is not an Android app file</translation>
    </message>
    <message>
        <source>описание приложения в файле повреждено</source>
        <translation>the app&apos;s description in the file is damaged</translation>
    </message>
    <message>
        <source>у приложения неверное имя пакета</source>
        <translation>the app&apos;s package name is invalid</translation>
    </message>
    <message>
        <source>приложение не подписано</source>
        <translation>the app is not signed</translation>
    </message>
    <message>
        <source>части приложения подписаны по-разному</source>
        <translation>parts of the app are signed differently</translation>
    </message>
    <message>
        <source>подпись приложения повреждена</source>
        <translation>the app&apos;s signature is damaged</translation>
    </message>
    <message>
        <source>телефон не смог прочитать файл приложения</source>
        <translation>the phone could not read the app file</translation>
    </message>
    <message>
        <source>Приложение «%1» не установлено: %2</source>
        <translation>App “%1” not installed: %2</translation>
    </message>
    <message>
        <source>установщик ничего не ответил</source>
        <translation>the installer gave no answer</translation>
    </message>
    <message>
        <source>Приложение установлено: %1</source>
        <translation>App installed: %1</translation>
    </message>
    <message>
        <source>Установлено приложений: %1 из %2</source>
        <translation>Apps installed: %1 of %2</translation>
    </message>
    <message>
        <source>установщик телефона ответил %1</source>
        <translation>the phone&apos;s installer answered %1</translation>
    </message>
    <message>
        <source>Папка «%1» и всё внутри</source>
        <translation>The folder “%1” and everything in it</translation>
    </message>
    <message>
        <source>Файл «%1»</source>
        <translation>The file “%1”</translation>
    </message>
    <message numerus="yes">
        <source>Выбрано %n элементов: удалить их, папки — со всем, что внутри</source>
        <translation>
            <numerusform>%n item selected: delete it, a folder with everything in it</numerusform>
            <numerusform>%n items selected: delete them, folders with everything in them</numerusform>
        </translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Папка %1 в %2</source>
        <translation>Folder %1 in %2</translation>
    </message>
    <message>
        <source>Файл %1 в %2</source>
        <translation>File %1 in %2</translation>
    </message>
</context>
<context>
    <name>obshchee</name>
    <message>
        <source>не удалось сохранить %1: %2</source>
        <translation>could not save %1: %2</translation>
    </message>
    <message>
        <source>В папке %1 заняты все имена от «%2» до «%3»</source>
        <translation>In the folder %1 every name from “%2” to “%3” is taken</translation>
    </message>
    <message>
        <source>Операция не позволена</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Нет такого файла или папки</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Нет такого процесса</source>
        <translation>No such process</translation>
    </message>
    <message>
        <source>Системный вызов прерван</source>
        <translation>Interrupted system call</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Нет такого устройства или адреса</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Слишком длинный список аргументов</source>
        <translation>Argument list too long</translation>
    </message>
    <message>
        <source>Неверный формат исполняемого файла</source>
        <translation>Exec format error</translation>
    </message>
    <message>
        <source>Неверный дескриптор файла</source>
        <translation>Bad file descriptor</translation>
    </message>
    <message>
        <source>Нет дочерних процессов</source>
        <translation>No child processes</translation>
    </message>
    <message>
        <source>Ресурс временно недоступен</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>Не хватает памяти</source>
        <translation>Cannot allocate memory</translation>
    </message>
    <message>
        <source>Отказано в доступе</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Неверный адрес</source>
        <translation>Bad address</translation>
    </message>
    <message>
        <source>Устройство или ресурс занято</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Файл уже существует</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>Ссылка между разными устройствами</source>
        <translation>Invalid cross-device link</translation>
    </message>
    <message>
        <source>Нет такого устройства</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Это не папка</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>Это папка</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Недопустимый аргумент</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов в системе</source>
        <translation>Too many open files in system</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Исполняемый файл занят</source>
        <translation>Text file busy</translation>
    </message>
    <message>
        <source>Файл слишком велик</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Нет места на устройстве</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Недопустимое смещение</source>
        <translation>Illegal seek</translation>
    </message>
    <message>
        <source>Файловая система только для чтения</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Слишком много ссылок</source>
        <translation>Too many links</translation>
    </message>
    <message>
        <source>Канал закрыт с другой стороны</source>
        <translation>Broken pipe</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Папка не пуста</source>
        <translation>Directory not empty</translation>
    </message>
    <message>
        <source>Слишком много уровней символических ссылок</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Ошибка протокола</source>
        <translation>Protocol error</translation>
    </message>
    <message>
        <source>Значение слишком велико</source>
        <translation>Value too large for defined data type</translation>
    </message>
    <message>
        <source>Недопустимая последовательность байтов</source>
        <translation>Invalid or incomplete multibyte or wide character</translation>
    </message>
    <message>
        <source>Это не сокет</source>
        <translation>Socket operation on non-socket</translation>
    </message>
    <message>
        <source>Операция не поддерживается</source>
        <translation>Operation not supported</translation>
    </message>
    <message>
        <source>Адрес уже используется</source>
        <translation>Address already in use</translation>
    </message>
    <message>
        <source>Адрес недоступен</source>
        <translation>Cannot assign requested address</translation>
    </message>
    <message>
        <source>Сеть не работает</source>
        <translation>Network is down</translation>
    </message>
    <message>
        <source>Сеть недоступна</source>
        <translation>Network is unreachable</translation>
    </message>
    <message>
        <source>Соединение прервано</source>
        <translation>Software caused connection abort</translation>
    </message>
    <message>
        <source>Соединение сброшено другой стороной</source>
        <translation>Connection reset by peer</translation>
    </message>
    <message>
        <source>Нет места в буфере</source>
        <translation>No buffer space available</translation>
    </message>
    <message>
        <source>Нет соединения</source>
        <translation>Transport endpoint is not connected</translation>
    </message>
    <message>
        <source>Время ожидания соединения истекло</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>В соединении отказано</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>Нет пути до узла</source>
        <translation>No route to host</translation>
    </message>
    <message>
        <source>Превышена дисковая квота</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>подключено больше одного телефона</source>
        <translation>more than one phone is connected</translation>
    </message>
    <message>
        <source>телефон не найден</source>
        <translation>no phone found</translation>
    </message>
    <message>
        <source>телефон не разрешил отладку с этого компьютера</source>
        <translation>the phone has not allowed debugging from this computer</translation>
    </message>
    <message>
        <source>телефон не отвечает</source>
        <translation>the phone does not answer</translation>
    </message>
    <message>
        <source>телефон ещё решает, разрешить ли отладку</source>
        <translation>the phone is still deciding whether to allow debugging</translation>
    </message>
    <message>
        <source>телефон отключился</source>
        <translation>the phone disconnected</translation>
    </message>
    <message>
        <source>неверный код сопряжения</source>
        <translation>wrong pairing code</translation>
    </message>
    <message>
        <source>нет такого телефона</source>
        <translation>no such phone</translation>
    </message>
    <message>
        <source>не удалось начать сопряжение</source>
        <translation>could not start pairing</translation>
    </message>
    <message>
        <source>неверный код или соединение оборвалось</source>
        <translation>wrong code, or the connection dropped</translation>
    </message>
    <message>
        <source>на телефоне не найден объект</source>
        <translation>could not find the object on the phone</translation>
    </message>
    <message>
        <source>объект на телефоне</source>
        <translation>object on the phone</translation>
    </message>
    <message>
        <source>не существует</source>
        <translation>does not exist</translation>
    </message>
    <message>
        <source>не удалось скопировать</source>
        <translation>could not copy</translation>
    </message>
    <message>
        <source>не удалось создать папку</source>
        <translation>could not create the folder</translation>
    </message>
    <message>
        <source>не удалось создать файл</source>
        <translation>could not create the file</translation>
    </message>
    <message>
        <source>не удалось открыть</source>
        <translation>could not open</translation>
    </message>
    <message>
        <source>&apos; в &apos;</source>
        <translation>&apos; to &apos;</translation>
    </message>
    <message>
        <source>не удалось подключиться к</source>
        <translation>could not connect to</translation>
    </message>
    <message>
        <source>в соединении отказано</source>
        <translation>connection refused</translation>
    </message>
    <message>
        <source>соединение сброшено другой стороной</source>
        <translation>connection reset by peer</translation>
    </message>
    <message>
        <source>время ожидания соединения истекло</source>
        <translation>connection timed out</translation>
    </message>
    <message>
        <source>нет пути до узла</source>
        <translation>no route to host</translation>
    </message>
    <message>
        <source>сеть недоступна</source>
        <translation>network is unreachable</translation>
    </message>
    <message>
        <source>нет такого файла или папки</source>
        <translation>no such file or directory</translation>
    </message>
    <message>
        <source>ресурс временно недоступен</source>
        <translation>resource temporarily unavailable</translation>
    </message>
    <message>
        <source>отказано в доступе</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>это не папка</source>
        <translation>not a directory</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>is a directory</translation>
    </message>
    <message>
        <source>папка не пуста</source>
        <translation>directory not empty</translation>
    </message>
    <message>
        <source>файл уже существует</source>
        <translation>file exists</translation>
    </message>
    <message>
        <source>нет места на устройстве</source>
        <translation>no space left on device</translation>
    </message>
    <message>
        <source>файловая система только для чтения</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>операция не позволена</source>
        <translation>operation not permitted</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>соединение оборвалось посреди данных</source>
        <translation>the connection broke off in the middle of the data</translation>
    </message>
    <message>
        <source>собеседник говорит не по TLS</source>
        <translation>the other side does not speak TLS</translation>
    </message>
    <message>
        <source>собеседник прислал запрос HTTP вместо TLS</source>
        <translation>the other side sent an HTTP request instead of TLS</translation>
    </message>
    <message>
        <source>нет общего способа шифрования</source>
        <translation>no cipher in common</translation>
    </message>
    <message>
        <source>версия TLS не поддерживается</source>
        <translation>the TLS version is not supported</translation>
    </message>
    <message>
        <source>телефон не предъявил сертификат</source>
        <translation>the phone presented no certificate</translation>
    </message>
    <message>
        <source>телефон не принял сертификат компьютера</source>
        <translation>the phone did not accept the computer&apos;s certificate</translation>
    </message>
    <message>
        <source>нужен сертификат телефона</source>
        <translation>the phone&apos;s certificate is needed</translation>
    </message>
    <message>
        <source>сбой уровня записей TLS</source>
        <translation>TLS record layer failure</translation>
    </message>
    <message>
        <source>данные TLS повреждены</source>
        <translation>the TLS data is damaged</translation>
    </message>
    <message>
        <source>слишком длинная запись TLS</source>
        <translation>TLS record too long</translation>
    </message>
    <message>
        <source>системная ошибка (%1)</source>
        <translation>system error (%1)</translation>
    </message>
    <message>
        <source>%1 Б</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 ГБ</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>%1 МБ</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 КБ</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>не удалось запустить поток: %1</source>
        <translation>could not start a thread: %1</translation>
    </message>
</context>
<context>
    <name>prilozhenie</name>
    <message>
        <source>Обзор</source>
        <translation>Overview</translation>
    </message>
    <message>
        <source>Файлы</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Экран</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Сопряжение</source>
        <translation>Pairing</translation>
    </message>
    <message>
        <source>До 1920 точек</source>
        <translation>Up to 1920 pixels</translation>
    </message>
    <message>
        <source>Исходный</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>До 1280 точек</source>
        <translation>Up to 1280 pixels</translation>
    </message>
    <message>
        <source>8 Мбит/с</source>
        <translation>8 Mbit/s</translation>
    </message>
    <message>
        <source>16 Мбит/с</source>
        <translation>16 Mbit/s</translation>
    </message>
    <message>
        <source>4 Мбит/с</source>
        <translation>4 Mbit/s</translation>
    </message>
    <message>
        <source>Как в системе</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>окно программы не загрузилось</source>
        <translation>the program&apos;s window did not load</translation>
    </message>
</context>
<context>
    <name>sopryazhenie</name>
    <message>
        <source>папка %1 чужая или открыта другим на запись: сопряжение выключено</source>
        <translation>the folder %1 belongs to someone else or others may write into it: pairing is off</translation>
    </message>
    <message>
        <source>сертификат не удалось закодировать</source>
        <translation>could not encode the certificate</translation>
    </message>
    <message>
        <source>ключ не удалось создать</source>
        <translation>could not create the key</translation>
    </message>
    <message>
        <source>закрытый ключ недоступен</source>
        <translation>the private key is unavailable</translation>
    </message>
    <message>
        <source>закрытый ключ не умещается в 32 байта</source>
        <translation>the private key does not fit into 32 bytes</translation>
    </message>
    <message>
        <source>открытый ключ недоступен</source>
        <translation>the public key is unavailable</translation>
    </message>
    <message>
        <source>сертификат не удалось создать</source>
        <translation>could not create the certificate</translation>
    </message>
    <message>
        <source>источник случайных чисел не ответил</source>
        <translation>the random number source did not answer</translation>
    </message>
    <message>
        <source>серийный номер сертификата не задан</source>
        <translation>could not set the certificate&apos;s serial number</translation>
    </message>
    <message>
        <source>имя в сертификате не задано</source>
        <translation>could not set the name in the certificate</translation>
    </message>
    <message>
        <source>срок сертификата не задан</source>
        <translation>could not set the certificate&apos;s validity</translation>
    </message>
    <message>
        <source>ключ сертификата не задан</source>
        <translation>could not set the certificate&apos;s key</translation>
    </message>
    <message>
        <source>расширение сертификата не задано</source>
        <translation>could not set a certificate extension</translation>
    </message>
    <message>
        <source>сертификат не удалось подписать</source>
        <translation>could not sign the certificate</translation>
    </message>
    <message>
        <source>сертификат не разобран</source>
        <translation>could not read the certificate</translation>
    </message>
    <message>
        <source>ключ не разобран</source>
        <translation>could not read the key</translation>
    </message>
    <message>
        <source>компьютер</source>
        <translation>computer</translation>
    </message>
    <message>
        <source>опознание не разобрано</source>
        <translation>could not read the identification</translation>
    </message>
    <message>
        <source>это не телефон</source>
        <translation>this is not a phone</translation>
    </message>
    <message>
        <source>разные версии протокола</source>
        <translation>different protocol versions</translation>
    </message>
    <message>
        <source>отпечаток в опознании не совпал с сертификатом</source>
        <translation>the fingerprint in the identification does not match the certificate</translation>
    </message>
    <message>
        <source>устройство знакомо, но сертификат другой</source>
        <translation>the device is known, but its certificate is different</translation>
    </message>
    <message>
        <source>собеседник отказал</source>
        <translation>the other side refused</translation>
    </message>
    <message>
        <source>отказано на компьютере</source>
        <translation>refused on the computer</translation>
    </message>
    <message>
        <source>строка от телефона длиннее %1 байт</source>
        <translation>a line from the phone is longer than %1 bytes</translation>
    </message>
    <message>
        <source>телефон прислал строку не в UTF-8</source>
        <translation>the phone sent a line that is not UTF-8</translation>
    </message>
    <message>
        <source>компьютер занят: сверяется код другого телефона</source>
        <translation>the computer is busy: another phone&apos;s code is being compared</translation>
    </message>
    <message>
        <source>ключ не принят: неизвестный или неверный формат ключа</source>
        <translation>the key was not accepted: an unknown or wrong key format</translation>
    </message>
    <message>
        <source>не удалось подготовить TLS</source>
        <translation>could not prepare TLS</translation>
    </message>
    <message>
        <source>настройки TLS не приняты</source>
        <translation>the TLS settings were not accepted</translation>
    </message>
    <message>
        <source>порт %1: %2</source>
        <translation>port %1: %2</translation>
    </message>
    <message>
        <source>соединение закрыто без завершения TLS</source>
        <translation>the connection closed without ending TLS</translation>
    </message>
    <message>
        <source>сбой TLS</source>
        <translation>TLS failure</translation>
    </message>
    <message>
        <source>не удалось открыть соединение TLS</source>
        <translation>could not open a TLS connection</translation>
    </message>
    <message>
        <source>телефон не предъявил сертификат</source>
        <translation>the phone presented no certificate</translation>
    </message>
    <message>
        <source>телефон не прислал опознание вовремя</source>
        <translation>the phone did not send its identification in time</translation>
    </message>
    <message>
        <source>Ждём телефон</source>
        <translation>Waiting for a phone</translation>
    </message>
    <message>
        <source>Ищем телефон</source>
        <translation>Looking for a phone</translation>
    </message>
    <message>
        <source>Сверьте код</source>
        <translation>Compare the code</translation>
    </message>
    <message>
        <source>Сопряжено</source>
        <translation>Paired</translation>
    </message>
</context>
<context>
    <name>telefon</name>
    <message>
        <source>не удалось запустить поиск в сети</source>
        <translation>could not start the network search</translation>
    </message>
    <message>
        <source>служба Avahi недоступна: %1</source>
        <translation>the Avahi service is unavailable: %1</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Обновление безопасности</source>
        <translation>Security update</translation>
    </message>
    <message>
        <source>Хранилище</source>
        <translation>Storage</translation>
    </message>
    <message>
        <source>занято %1 из %2</source>
        <translation>%1 of %2 used</translation>
    </message>
    <message>
        <source>Память</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>свободно %1 из %2</source>
        <translation>%1 of %2 free</translation>
    </message>
    <message>
        <source>Экран</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Адрес Wi-Fi</source>
        <translation>Wi-Fi address</translation>
    </message>
    <message>
        <source>заряжается</source>
        <translation>charging</translation>
    </message>
    <message>
        <source>разряжается</source>
        <translation>discharging</translation>
    </message>
    <message>
        <source>не заряжается</source>
        <translation>not charging</translation>
    </message>
    <message>
        <source>заряжена</source>
        <translation>full</translation>
    </message>
    <message>
        <source>исправна</source>
        <translation>good</translation>
    </message>
    <message>
        <source>перегрета</source>
        <translation>overheated</translation>
    </message>
    <message>
        <source>изношена</source>
        <translation>worn out</translation>
    </message>
    <message>
        <source>перенапряжение</source>
        <translation>over voltage</translation>
    </message>
    <message>
        <source>неисправна</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>переохлаждена</source>
        <translation>too cold</translation>
    </message>
    <message>
        <source>Состояние батареи</source>
        <translation>Battery state</translation>
    </message>
    <message>
        <source>не удалось получить случайные числа для QR-кода</source>
        <translation>could not get random numbers for the QR code</translation>
    </message>
    <message>
        <source>не удалось построить QR-код</source>
        <translation>could not build the QR code</translation>
    </message>
    <message>
        <source>разрешите отладку в окне на экране телефона</source>
        <translation>allow debugging in the window on the phone&apos;s screen</translation>
    </message>
    <message>
        <source>телефон проверяет ключ компьютера, подождите</source>
        <translation>the phone is checking the computer&apos;s key, please wait</translation>
    </message>
    <message>
        <source>телефон не отвечает: подключите кабель заново или перезапустите отладку</source>
        <translation>the phone does not answer: plug the cable in again or restart debugging</translation>
    </message>
    <message>
        <source>нет доступа к USB-устройству: нужно правило udev для телефона (группа plugdev)</source>
        <translation>no access to the USB device: the phone needs a udev rule (the plugdev group)</translation>
    </message>
    <message>
        <source>состояние «%1»</source>
        <translation>state “%1”</translation>
    </message>
    <message>
        <source>телефон по кабелю не найден</source>
        <translation>no phone found on the cable</translation>
    </message>
    <message>
        <source>не удалось узнать адрес телефона в сети</source>
        <translation>could not find out the phone&apos;s network address</translation>
    </message>
    <message>
        <source>Поиск телефонов в сети идёт через службу avahi-daemon, а она недоступна: установите и запустите её (sudo systemctl enable --now avahi-daemon). Пока телефоны ищет сам adb.</source>
        <translation>Phones are found on the network through the avahi-daemon service, which is unavailable: install and start it (sudo systemctl enable --now avahi-daemon). Until then adb looks for phones itself.</translation>
    </message>
    <message>
        <source>Телефон сопряжён. Допишите после двоеточия порт с экрана «Беспроводная отладка» и нажмите «Подключить».</source>
        <translation>The phone is paired. Add the port from the “Wireless debugging” screen after the colon and press “Connect”.</translation>
    </message>
    <message>
        <source>Сопряжение по QR-коду не удалось: %1</source>
        <translation>Pairing by QR code failed: %1</translation>
    </message>
    <message>
        <source>Телефон прочитал QR-код: сопряжение…</source>
        <translation>The phone has read the QR code: pairing…</translation>
    </message>
    <message>
        <source>Снимок не сделан: %1</source>
        <translation>No screenshot taken: %1</translation>
    </message>
    <message>
        <source>Снимок не сделан: телефон прислал не картинку PNG</source>
        <translation>No screenshot taken: the phone did not send a PNG picture</translation>
    </message>
</context>
<context>
    <name>uvedomleniya</name>
    <message>
        <source>Скачивание не удалось</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Отправка не удалась</source>
        <translation>Sending failed</translation>
    </message>
    <message>
        <source>Скачивание завершено с ошибками</source>
        <translation>Download finished with errors</translation>
    </message>
    <message>
        <source>Отправка завершена с ошибками</source>
        <translation>Sending finished with errors</translation>
    </message>
    <message>
        <source>Скачивание завершено</source>
        <translation>Download finished</translation>
    </message>
    <message>
        <source>Отправка завершена</source>
        <translation>Sending finished</translation>
    </message>
    <message>
        <source>Запись экрана сохранена</source>
        <translation>Screen recording saved</translation>
    </message>
    <message>
        <source>В папке %1</source>
        <translation>In the folder %1</translation>
    </message>
    <message>
        <source>Запись экрана не сохранилась</source>
        <translation>Screen recording was not saved</translation>
    </message>
    <message>
        <source>Запись экрана прервана</source>
        <translation>Screen recording interrupted</translation>
    </message>
    <message>
        <source>Телефон снова подключён</source>
        <translation>Phone connected again</translation>
    </message>
    <message>
        <source>Телефон подключён</source>
        <translation>Phone connected</translation>
    </message>
    <message>
        <source>Связь с телефоном потеряна</source>
        <translation>Connection to the phone lost</translation>
    </message>
    <message>
        <source>%1: идёт переподключение</source>
        <translation>%1: reconnecting</translation>
    </message>
    <message>
        <source>%1 больше не подключён</source>
        <translation>%1 is no longer connected</translation>
    </message>
</context>
</TS>
