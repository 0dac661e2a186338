<?xml version="1.0" encoding="utf-8"?>
<resources>
  <resource name="ru" type="text">
    <section name="common">
      <text id="EXIT_TITLE" text="Покинуть Орвалеску?"/>
      <text id="EXIT_TEXT_0" text="Заклинание ещё не закончено."/>
      <text id="EXIT_TEXT_1" text="Ваши успехи сохранятся"/>
      <text id="EXIT_TEXT_2" text="до вашего возвращения."/>
      <text id="expert" text="Старый мастер Орвал"/>
      <text id="BUTTON_YES" text="Да"/>
      <text id="BUTTON_NO" text="Нет"/>
      <text id="BUTTON_OK" text="Ок"/>
      <text id="BUTTON_CANCEL" text="Отмена"/>
      <text id="BUTTON_DEFAULTS" text="Сбросить"/>
      <text id="OPTIONS_TITLE" text="Настройки"/>
      <text id="OPTIONS_SOUND" text="Звуки"/>
      <text id="OPTIONS_MUSIC" text="Музыка"/>
      <text id="OPTIONS_FULL_SCREEN" text="Во весь экран"/>
      <text id="OPTIONS_RELAX_MODE" text="Без спешки"/>
      <text id="HELP_PAGE_1" text="Поменяйте две фишки, чтобы собрать три одного цвета."/>
      <text id="HELP_PAGE_2" text="Доведите каждый ключ до низа доски."/>
      <text id="HELP_PAGE_3" text="Тотемы колдуют, когда их мана полна."/>
      <text id="icon_bomb_popup" text="Бомба: взрывает фишки вокруг клетки."/>
      <text id="icon_time_popup" text="Обмен: меняет местами любые две фишки."/>
      <text id="icon_explosion_popup" text="Взрыв: очищает ряд и столбец."/>
      <text id="icon_shuffle_popup" text="Перемешивание: раскладывает поле заново."/>
      <text id="icon_discard_popup" text="Сброс: убирает все фишки одного цвета."/>
      <text id="good_combo" text="Хорошая серия x"/>
      <text id="excellent_combo" text="Отличная серия x"/>
      <text id="perfect_combo" text="Идеальная серия x"/>
      <text id="GAME_MENU_EXIT" text="Главное меню"/>
      <text id="GAME_MENU_BACK" text="Вернуться в игру"/>
      <text id="GAME_MENU_HELP" text="Помощь"/>
      <text id="crystals_popup" text="Больше кристаллов на поле."/>
      <text id="scroll_popup" text="Открывает ячейки тотемов."/>
      <text id="coins_popup" text="Больше монет из фишек."/>
      <text id="mana_popup" text="Мана копится быстрее."/>
      <text id="clock_popup" text="Больше времени на уровень."/>
      <text id="linear_explosion_popup" text="Сильнее линейные бомбы."/>
      <text id="point_explosion_popup" text="Сильнее простые бомбы."/>
      <text id="color_discard_popup" text="Сильнее цветные бомбы."/>
      <text id="totem_time_popup" text="Поменять любые две фишки."/>
      <text id="totem_shuffle_popup" text="Перемешать поле."/>
      <text id="totem_discard_popup" text="Убрать цвет."/>
      <text id="totem_explosion_popup" text="Очистить строку и столбец."/>
      <text id="totem_bomb_popup" text="Взорвать всё вокруг клетки."/>
      <text id="totem_delete_popup" text="Нажмите, чтобы убрать тотем из ячейки."/>
      <text id="upgrade_button" text="Улучшить"/>
      <text id="buy_button" text="Купить"/>
      <text id="hint_18_title" text="Оставить тотем?"/>
      <text id="hint_18" text="У вас есть тотем не в ячейке. Всё равно играть?"/>
    </section>
    <section name="trophy_help">
      <text id="inactive_0" text="Ещё не получен: Выигрывайте уровни без заклинаний."/>
      <text id="inactive_0_title" text="Чистое мастерство"/>
      <text id="inactive_1" text="Ещё не получен: Выиграйте много уровней."/>
      <text id="inactive_1_title" text="Путешественник"/>
      <text id="inactive_2" text="Ещё не получен: Собирайте длинные серии."/>
      <text id="inactive_2_title" text="Мастер серий"/>
      <text id="inactive_3" text="Ещё не получен: Наберите много очков."/>
      <text id="inactive_3_title" text="Рекордные очки"/>
      <text id="inactive_4" text="Ещё не получен: Поставьте рекорд."/>
      <text id="inactive_4_title" text="Рекордсмен"/>
      <text id="inactive_5" text="Ещё не получен: Положитесь на удачу."/>
      <text id="inactive_5_title" text="Везунчик"/>
      <text id="inactive_6" text="Ещё не получен: Побеждайте снова и снова."/>
      <text id="inactive_6_title" text="Чемпион"/>
      <text id="inactive_7" text="Ещё не получен: Собирайте монеты."/>
      <text id="inactive_7_title" text="Казначей"/>
      <text id="inactive_8" text="Ещё не получен: Пройдите все этапы."/>
      <text id="inactive_8_title" text="Всё пройдено"/>
      <text id="inactive_9" text="Ещё не получен: Наполните флакон маны."/>
      <text id="inactive_9_title" text="Хранитель маны"/>
      <text id="bronze_0" text="Бронза: Выигрывайте уровни без заклинаний."/>
      <text id="bronze_0_title" text="Чистое мастерство"/>
      <text id="bronze_1" text="Бронза: Выиграйте много уровней."/>
      <text id="bronze_1_title" text="Путешественник"/>
      <text id="bronze_2" text="Бронза: Собирайте длинные серии."/>
      <text id="bronze_2_title" text="Мастер серий"/>
      <text id="bronze_3" text="Бронза: Наберите много очков."/>
      <text id="bronze_3_title" text="Рекордные очки"/>
      <text id="bronze_4" text="Бронза: Поставьте рекорд."/>
      <text id="bronze_4_title" text="Рекордсмен"/>
      <text id="bronze_5" text="Бронза: Положитесь на удачу."/>
      <text id="bronze_5_title" text="Везунчик"/>
      <text id="bronze_6" text="Бронза: Побеждайте снова и снова."/>
      <text id="bronze_6_title" text="Чемпион"/>
      <text id="bronze_7" text="Бронза: Собирайте монеты."/>
      <text id="bronze_7_title" text="Казначей"/>
      <text id="bronze_8" text="Бронза: Пройдите все этапы."/>
      <text id="bronze_8_title" text="Всё пройдено"/>
      <text id="bronze_9" text="Бронза: Наполните флакон маны."/>
      <text id="bronze_9_title" text="Хранитель маны"/>
      <text id="silver_0" text="Серебро: Выигрывайте уровни без заклинаний."/>
      <text id="silver_0_title" text="Чистое мастерство"/>
      <text id="silver_1" text="Серебро: Выиграйте много уровней."/>
      <text id="silver_1_title" text="Путешественник"/>
      <text id="silver_2" text="Серебро: Собирайте длинные серии."/>
      <text id="silver_2_title" text="Мастер серий"/>
      <text id="silver_3" text="Серебро: Наберите много очков."/>
      <text id="silver_3_title" text="Рекордные очки"/>
      <text id="silver_4" text="Серебро: Поставьте рекорд."/>
      <text id="silver_4_title" text="Рекордсмен"/>
      <text id="silver_5" text="Серебро: Положитесь на удачу."/>
      <text id="silver_5_title" text="Везунчик"/>
      <text id="silver_6" text="Серебро: Побеждайте снова и снова."/>
      <text id="silver_6_title" text="Чемпион"/>
      <text id="silver_7" text="Серебро: Собирайте монеты."/>
      <text id="silver_7_title" text="Казначей"/>
      <text id="silver_8" text="Серебро: Пройдите все этапы."/>
      <text id="silver_8_title" text="Всё пройдено"/>
      <text id="silver_9" text="Серебро: Наполните флакон маны."/>
      <text id="silver_9_title" text="Хранитель маны"/>
      <text id="gold_0" text="Золото: Выигрывайте уровни без заклинаний."/>
      <text id="gold_0_title" text="Чистое мастерство"/>
      <text id="gold_1" text="Золото: Выиграйте много уровней."/>
      <text id="gold_1_title" text="Путешественник"/>
      <text id="gold_2" text="Золото: Собирайте длинные серии."/>
      <text id="gold_2_title" text="Мастер серий"/>
      <text id="gold_3" text="Золото: Наберите много очков."/>
      <text id="gold_3_title" text="Рекордные очки"/>
      <text id="gold_4" text="Золото: Поставьте рекорд."/>
      <text id="gold_4_title" text="Рекордсмен"/>
      <text id="gold_5" text="Золото: Положитесь на удачу."/>
      <text id="gold_5_title" text="Везунчик"/>
      <text id="gold_6" text="Золото: Побеждайте снова и снова."/>
      <text id="gold_6_title" text="Чемпион"/>
      <text id="gold_7" text="Золото: Собирайте монеты."/>
      <text id="gold_7_title" text="Казначей"/>
      <text id="gold_8" text="Золото: Пройдите все этапы."/>
      <text id="gold_8_title" text="Всё пройдено"/>
      <text id="gold_9" text="Золото: Наполните флакон маны."/>
      <text id="gold_9_title" text="Хранитель маны"/>
    </section>
    <section name="shop_help">
      <text id="crystals_title" text="Кристаллы"/>
      <text id="crystals" text="Кристаллы появляются чаще."/>
      <text id="scroll_title" text="Свиток"/>
      <text id="scroll" text="Каждый уровень свитка открывает ещё одну ячейку, всего до трёх."/>
      <text id="coins_title" text="Монеты"/>
      <text id="coins" text="Фишки чаще роняют монеты."/>
      <text id="mana_title" text="Мана"/>
      <text id="mana" text="Каждое совпадение наливает в колбу больше маны."/>
      <text id="clock_title" text="Часы"/>
      <text id="clock" text="Добавляет секунды к времени каждого уровня."/>
      <text id="linear_explosion_title" text="Линейный взрыв"/>
      <text id="linear_explosion" text="Линейные бомбы бьют дальше по строке и столбцу."/>
      <text id="point_explosion_title" text="Точечный взрыв"/>
      <text id="point_explosion" text="Простые бомбы задевают больше фишек вокруг."/>
      <text id="color_discard_title" text="Цветовой сброс"/>
      <text id="color_discard" text="Цветные бомбы забирают больше фишек своего цвета."/>
      <text id="totem_time_title" text="Тотем обмена"/>
      <text id="totem_time" text="Меняет местами две фишки, даже не соседние."/>
      <text id="totem_shuffle_title" text="Тотем перемешивания"/>
      <text id="totem_shuffle" text="Перемешивает все фишки на поле."/>
      <text id="totem_discard_title" text="Тотем сброса"/>
      <text id="totem_discard" text="Убирает все фишки одного цвета."/>
      <text id="totem_explosion_title" text="Тотем взрыва"/>
      <text id="totem_explosion" text="Очищает строку и столбец выбранной клетки."/>
      <text id="totem_bomb_title" text="Тотем бомбы"/>
      <text id="totem_bomb" text="Взрывает фишки вокруг клетки вместе со льдом."/>
    </section>
  </resource>
</resources>
