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
      <text id="BUTTON_PREVIOUS_PAGE" text="«"/>
      <text id="BUTTON_NEXT_PAGE" text="»"/>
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
      <text id="dialog_1_1" text="Мира: Камни снова гудят: заклинание просыпается."/>
      <text id="dialog_1_2" text="Сова: Держись светлой тропы и считай найденные ключи."/>
      <text id="dialog_1_3" text="Мира: Я долго ждал того, кто прочтёт этот дневник."/>
      <text id="dialog_1_keys_1" text="Сова: Каждая перевёрнутая страница возвращает долине частицу жизни."/>
      <text id="dialog_1_keys_2" text="Мира: Слушай: река помнит старые слова."/>
      <text id="dialog_2_1" text="Мира: Тогда я пойду дальше, что бы ни ждало за воротами."/>
      <text id="dialog_2_2" text="Хранитель: Собери кристаллы, пока не кончился песок."/>
      <text id="dialog_2_3" text="Мира: Медали — это благодарность долины."/>
      <text id="dialog_2_4" text="Хранитель: Камни снова гудят: заклинание просыпается."/>
      <text id="dialog_3_1" text="Сова: Держись светлой тропы и считай найденные ключи."/>
      <text id="dialog_3_2" text="Мира: Я долго ждал того, кто прочтёт этот дневник."/>
      <text id="dialog_4_1" text="Мудрец: Каждая перевёрнутая страница возвращает долине частицу жизни."/>
      <text id="dialog_4_2" text="Мира: Слушай: река помнит старые слова."/>
      <text id="dialog_4_3" text="Мудрец: Тогда я пойду дальше, что бы ни ждало за воротами."/>
      <text id="dialog_5_1" text="Хранитель: Собери кристаллы, пока не кончился песок."/>
      <text id="dialog_5_2" text="Вождь: Медали — это благодарность долины."/>
      <text id="dialog_5_3" text="Мира: Камни снова гудят: заклинание просыпается."/>
      <text id="dialog_6_1" text="Мудрец: Держись светлой тропы и считай найденные ключи."/>
      <text id="dialog_6_2" text="Мира: Я долго ждал того, кто прочтёт этот дневник."/>
      <text id="dialog_6_3" text="Сова: Каждая перевёрнутая страница возвращает долине частицу жизни."/>
      <text id="dialog_6_4" text="Мира: Слушай: река помнит старые слова."/>
      <text id="dialog_final_1" text="Мира: Тогда я пойду дальше, что бы ни ждало за воротами."/>
      <text id="dialog_final_2" text="Мудрец: Собери кристаллы, пока не кончился песок."/>
      <text id="dialog_final_3" text="Вождь: Медали — это благодарность долины."/>
      <text id="dialog_shop_1" text="Хранитель: Камни снова гудят: заклинание просыпается."/>
      <text id="dialog_shop_2" text="Мира: Держись светлой тропы и считай найденные ключи."/>
      <text id="dialog_66_1" text="Мудрец: Я долго ждал того, кто прочтёт этот дневник."/>
      <text id="dialog_66_2" text="Мира: Каждая перевёрнутая страница возвращает долине частицу жизни."/>
      <text id="dialog_66_3" text="Сова: Слушай: река помнит старые слова."/>
      <text id="dialog_b_minigame_0_1" text="Сова: Тогда я пойду дальше, что бы ни ждало за воротами."/>
      <text id="dialog_b_minigame_0_2" text="Мира: Собери кристаллы, пока не кончился песок."/>
      <text id="dialog_minigame_0_1" text="Мира: Медали — это благодарность долины."/>
      <text id="dialog_minigame_0_2" text="Сова: Камни снова гудят: заклинание просыпается."/>
      <text id="dialog_b_minigame_1_1" text="Хранитель: Держись светлой тропы и считай найденные ключи."/>
      <text id="dialog_b_minigame_1_2" text="Мира: Я долго ждал того, кто прочтёт этот дневник."/>
      <text id="dialog_minigame_1_1" text="Мира: Каждая перевёрнутая страница возвращает долине частицу жизни."/>
      <text id="dialog_minigame_1_2" text="Хранитель: Слушай: река помнит старые слова."/>
      <text id="dialog_b_minigame_2_1" text="Мудрец: Тогда я пойду дальше, что бы ни ждало за воротами."/>
      <text id="dialog_b_minigame_2_2" text="Мира: Собери кристаллы, пока не кончился песок."/>
      <text id="dialog_minigame_2_1" text="Мира: Медали — это благодарность долины."/>
      <text id="dialog_minigame_2_2" text="Мудрец: Камни снова гудят: заклинание просыпается."/>
      <text id="dialog_b_minigame_3_1" text="Сова: Держись светлой тропы и считай найденные ключи."/>
      <text id="dialog_b_minigame_3_2" text="Мира: Я долго ждал того, кто прочтёт этот дневник."/>
      <text id="dialog_minigame_3_1" text="Мира: Каждая перевёрнутая страница возвращает долине частицу жизни."/>
      <text id="dialog_minigame_3_2" text="Сова: Слушай: река помнит старые слова."/>
      <text id="dialog_b_minigame_4_1" text="Хранитель: Тогда я пойду дальше, что бы ни ждало за воротами."/>
      <text id="dialog_b_minigame_4_2" text="Мира: Собери кристаллы, пока не кончился песок."/>
      <text id="dialog_minigame_4_1" text="Мира: Медали — это благодарность долины."/>
      <text id="dialog_minigame_4_2" text="Хранитель: Камни снова гудят: заклинание просыпается."/>
      <text id="level_1_1_title" text="Равнина, страница 1"/>
      <text id="level_1_1_date" text="3 марта"/>
      <text id="level_1_1_desc" text="День 1, равнина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_1_2_title" text="Равнина, страница 2"/>
      <text id="level_1_2_date" text="4 марта"/>
      <text id="level_1_2_desc" text="День 2, равнина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_1_3_title" text="Равнина, страница 3"/>
      <text id="level_1_3_date" text="5 марта"/>
      <text id="level_1_3_desc" text="День 3, равнина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_1_4_title" text="Равнина, страница 4"/>
      <text id="level_1_4_date" text="6 марта"/>
      <text id="level_1_4_desc" text="День 4, равнина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_2_1_title" text="Плотина, страница 1"/>
      <text id="level_2_1_date" text="3 апреля"/>
      <text id="level_2_1_desc" text="День 1, плотина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_2_2_title" text="Плотина, страница 2"/>
      <text id="level_2_2_date" text="4 апреля"/>
      <text id="level_2_2_desc" text="День 2, плотина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_2_3_title" text="Плотина, страница 3"/>
      <text id="level_2_3_date" text="5 апреля"/>
      <text id="level_2_3_desc" text="День 3, плотина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_2_4_title" text="Плотина, страница 4"/>
      <text id="level_2_4_date" text="6 апреля"/>
      <text id="level_2_4_desc" text="День 4, плотина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_2_5_title" text="Плотина, страница 5"/>
      <text id="level_2_5_date" text="7 апреля"/>
      <text id="level_2_5_desc" text="День 5, плотина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_2_6_title" text="Плотина, страница 6"/>
      <text id="level_2_6_date" text="8 апреля"/>
      <text id="level_2_6_desc" text="День 6, плотина: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_3_1_title" text="Великое дерево, страница 1"/>
      <text id="level_3_1_date" text="3 мая"/>
      <text id="level_3_1_desc" text="День 1, великое дерево: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_3_2_title" text="Великое дерево, страница 2"/>
      <text id="level_3_2_date" text="4 мая"/>
      <text id="level_3_2_desc" text="День 2, великое дерево: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_3_3_title" text="Великое дерево, страница 3"/>
      <text id="level_3_3_date" text="5 мая"/>
      <text id="level_3_3_desc" text="День 3, великое дерево: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_3_4_title" text="Великое дерево, страница 4"/>
      <text id="level_3_4_date" text="6 мая"/>
      <text id="level_3_4_desc" text="День 4, великое дерево: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_3_5_title" text="Великое дерево, страница 5"/>
      <text id="level_3_5_date" text="7 мая"/>
      <text id="level_3_5_desc" text="День 5, великое дерево: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_3_6_title" text="Великое дерево, страница 6"/>
      <text id="level_3_6_date" text="8 мая"/>
      <text id="level_3_6_desc" text="День 6, великое дерево: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_3_7_title" text="Великое дерево, страница 7"/>
      <text id="level_3_7_date" text="9 мая"/>
      <text id="level_3_7_desc" text="День 7, великое дерево: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_3_8_title" text="Великое дерево, страница 8"/>
      <text id="level_3_8_date" text="10 мая"/>
      <text id="level_3_8_desc" text="День 8, великое дерево: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_3_9_title" text="Великое дерево, страница 9"/>
      <text id="level_3_9_date" text="11 мая"/>
      <text id="level_3_9_desc" text="День 9, великое дерево: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_4_1_title" text="Ворота, страница 1"/>
      <text id="level_4_1_date" text="3 июня"/>
      <text id="level_4_1_desc" text="День 1, ворота: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_4_2_title" text="Ворота, страница 2"/>
      <text id="level_4_2_date" text="4 июня"/>
      <text id="level_4_2_desc" text="День 2, ворота: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_4_3_title" text="Ворота, страница 3"/>
      <text id="level_4_3_date" text="5 июня"/>
      <text id="level_4_3_desc" text="День 3, ворота: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_4_4_title" text="Ворота, страница 4"/>
      <text id="level_4_4_date" text="6 июня"/>
      <text id="level_4_4_desc" text="День 4, ворота: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_4_5_title" text="Ворота, страница 5"/>
      <text id="level_4_5_date" text="7 июня"/>
      <text id="level_4_5_desc" text="День 5, ворота: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_4_6_title" text="Ворота, страница 6"/>
      <text id="level_4_6_date" text="8 июня"/>
      <text id="level_4_6_desc" text="День 6, ворота: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_4_7_title" text="Ворота, страница 7"/>
      <text id="level_4_7_date" text="9 июня"/>
      <text id="level_4_7_desc" text="День 7, ворота: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_4_8_title" text="Ворота, страница 8"/>
      <text id="level_4_8_date" text="10 июня"/>
      <text id="level_4_8_desc" text="День 8, ворота: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_4_9_title" text="Ворота, страница 9"/>
      <text id="level_4_9_date" text="11 июня"/>
      <text id="level_4_9_desc" text="День 9, ворота: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_1_title" text="Храм, страница 1"/>
      <text id="level_5_1_date" text="3 июля"/>
      <text id="level_5_1_desc" text="День 1, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_2_title" text="Храм, страница 2"/>
      <text id="level_5_2_date" text="4 июля"/>
      <text id="level_5_2_desc" text="День 2, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_3_title" text="Храм, страница 3"/>
      <text id="level_5_3_date" text="5 июля"/>
      <text id="level_5_3_desc" text="День 3, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_4_title" text="Храм, страница 4"/>
      <text id="level_5_4_date" text="6 июля"/>
      <text id="level_5_4_desc" text="День 4, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_5_title" text="Храм, страница 5"/>
      <text id="level_5_5_date" text="7 июля"/>
      <text id="level_5_5_desc" text="День 5, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_6_title" text="Храм, страница 6"/>
      <text id="level_5_6_date" text="8 июля"/>
      <text id="level_5_6_desc" text="День 6, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_7_title" text="Храм, страница 7"/>
      <text id="level_5_7_date" text="9 июля"/>
      <text id="level_5_7_desc" text="День 7, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_8_title" text="Храм, страница 8"/>
      <text id="level_5_8_date" text="10 июля"/>
      <text id="level_5_8_desc" text="День 8, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_9_title" text="Храм, страница 9"/>
      <text id="level_5_9_date" text="11 июля"/>
      <text id="level_5_9_desc" text="День 9, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_10_title" text="Храм, страница 10"/>
      <text id="level_5_10_date" text="12 июля"/>
      <text id="level_5_10_desc" text="День 10, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_11_title" text="Храм, страница 11"/>
      <text id="level_5_11_date" text="13 июля"/>
      <text id="level_5_11_desc" text="День 11, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_12_title" text="Храм, страница 12"/>
      <text id="level_5_12_date" text="14 июля"/>
      <text id="level_5_12_desc" text="День 12, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_5_13_title" text="Храм, страница 13"/>
      <text id="level_5_13_date" text="15 июля"/>
      <text id="level_5_13_desc" text="День 13, храм: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_1_title" text="Центр, страница 1"/>
      <text id="level_6_1_date" text="3 августа"/>
      <text id="level_6_1_desc" text="День 1, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_2_title" text="Центр, страница 2"/>
      <text id="level_6_2_date" text="4 августа"/>
      <text id="level_6_2_desc" text="День 2, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_3_title" text="Центр, страница 3"/>
      <text id="level_6_3_date" text="5 августа"/>
      <text id="level_6_3_desc" text="День 3, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_4_title" text="Центр, страница 4"/>
      <text id="level_6_4_date" text="6 августа"/>
      <text id="level_6_4_desc" text="День 4, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_5_title" text="Центр, страница 5"/>
      <text id="level_6_5_date" text="7 августа"/>
      <text id="level_6_5_desc" text="День 5, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_6_title" text="Центр, страница 6"/>
      <text id="level_6_6_date" text="8 августа"/>
      <text id="level_6_6_desc" text="День 6, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_7_title" text="Центр, страница 7"/>
      <text id="level_6_7_date" text="9 августа"/>
      <text id="level_6_7_desc" text="День 7, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_8_title" text="Центр, страница 8"/>
      <text id="level_6_8_date" text="10 августа"/>
      <text id="level_6_8_desc" text="День 8, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_9_title" text="Центр, страница 9"/>
      <text id="level_6_9_date" text="11 августа"/>
      <text id="level_6_9_desc" text="День 9, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_10_title" text="Центр, страница 10"/>
      <text id="level_6_10_date" text="12 августа"/>
      <text id="level_6_10_desc" text="День 10, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_11_title" text="Центр, страница 11"/>
      <text id="level_6_11_date" text="13 августа"/>
      <text id="level_6_11_desc" text="День 11, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_12_title" text="Центр, страница 12"/>
      <text id="level_6_12_date" text="14 августа"/>
      <text id="level_6_12_desc" text="День 12, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_13_title" text="Центр, страница 13"/>
      <text id="level_6_13_date" text="15 августа"/>
      <text id="level_6_13_desc" text="День 13, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="level_6_14_title" text="Центр, страница 14"/>
      <text id="level_6_14_date" text="16 августа"/>
      <text id="level_6_14_desc" text="День 14, центр: с каждой страницей ключи лежат всё глубже."/>
      <text id="newspaper_date_0" text="Вестник долины, 1 марта"/>
      <text id="newspaper_date_1" text="Вестник долины, 2 апреля"/>
      <text id="newspaper_date_2" text="Вестник долины, 3 мая"/>
      <text id="newspaper_date_3" text="Вестник долины, 4 июня"/>
      <text id="newspaper_date_4" text="Вестник долины, 5 июля"/>
      <text id="newspaper_date_5" text="Вестник долины, 6 августа"/>
      <text id="BUTTON_SKIP" text="Пропустить"/>
      <text id="HIT_MOUSE_BUTTON_TO_CONTINUE" text="Щёлкните, чтобы продолжить"/>
      <text id="NO_MORE_MOVES" text="Ходов больше нет! Поле перемешано."/>
      <text id="minigame_0_help" text="Щёлкните две плитки, чтобы поменять их местами. Верните каждую плитку на её место."/>
      <text id="minigame_1_help" text="Каждая кнопка поворачивает три фишки. Поставьте каждую фишку на её знак."/>
      <text id="minigame_2_help" text="Запомните три картинки, затем щёлкните эти три значка."/>
      <text id="minigame_3_help" text="Сдвиньте засовы с пути и доведите красный засов до правого края."/>
      <text id="minigame_4_help" text="Перетащите каждый кусочек на его место на доске."/>
      <text id="minigame_complete" text="Отлично!"/>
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
      <text id="MAIN_MENU_START" text="Играть"/>
      <text id="MAIN_MENU_PROFILES" text="Игроки"/>
      <text id="MAIN_MENU_OPTIONS" text="Настройки"/>
      <text id="MAIN_MENU_RECORDS" text="Рекорды"/>
      <text id="MAIN_MENU_HELP" text="Помощь"/>
      <text id="MAIN_MENU_EXIT" text="Выход"/>
      <text id="profile_welcome" text="Добро пожаловать,"/>
      <text id="NEW_PROFILE_TITLE" text="Новый игрок"/>
      <text id="RENAME_PROFILE_TITLE" text="Сменить имя"/>
      <text id="ENTER_YOUR_NAME" text="Введите ваше имя:"/>
      <text id="DELETE_PROFILE_TITLE" text="Удалить игрока?"/>
      <text id="DELETE_PROFILE_TEXT_0" text="Все достижения будут потеряны."/>
      <text id="DELETE_PROFILE_TEXT_1" text="Удалить"/>
      <text id="DELETE_PROFILE_TEXT_3" text="?"/>
      <text id="PROFILE_NAME_CONFLICT_TITLE" text="Имя занято"/>
      <text id="PROFILE_NAME_CONFLICT_TEXT_0" text="Игрок с таким именем"/>
      <text id="PROFILE_NAME_CONFLICT_TEXT_1" text="уже есть."/>
      <text id="PROFILE_NAME_CONFLICT_TEXT_2" text="Выберите другое."/>
      <text id="profile_name_invalid_title" text="Это имя нельзя взять"/>
      <text id="profile_name_invalid_text" text="Имя должно быть коротким, из букв, цифр и знаков."/>
      <text id="new_record_title" text="Новый рекорд!"/>
      <text id="new_record_text" text="Ваше имя вошло в первую десятку."/>
      <text id="RECORDS_TITLE" text="Рекорды"/>
      <text id="PROFILES_TITLE" text="Игроки"/>
      <text id="PROFILES_NEW" text="Новый"/>
      <text id="PROFILES_RENAME" text="Переименовать"/>
      <text id="PROFILES_DELETE" text="Удалить"/>
      <text id="PROFILES_BACK" text="Назад"/>
      <text id="CREDITS_0" text="Заклятие Орвалески"/>
      <text id="CREDITS_1" text="Сделано командой Halvernox Play"/>
      <text id="CREDITS_2" text="Спасибо за игру"/>
      <text id="LEVEL_COMPLETE" text="Уровень пройден!"/>
      <text id="TIME_IS_UP" text="Время вышло!"/>
      <text id="CLICK_HERE" text="Щёлкните здесь"/>
      <text id="hint_0" text="Поменяйте местами две соседние фишки, чтобы собрать три одного цвета."/>
      <text id="hint_1" text="Опустите ключи вниз: ключ в собранном ряду летит на панель."/>
      <text id="hint_2" text="Часы: успейте до конца песка, чтобы получить медаль получше."/>
      <text id="hint_3" text="Ваши очки и ключи, которые ещё нужно собрать."/>
      <text id="hint_4" text="Такой обмен не даёт ряда из трёх, и фишки возвращаются."/>
      <text id="hint_5" text="Тотем готов: щёлкните его, а затем поле, чтобы применить заклинание."/>
      <text id="hint_6" text="Ряды из четырёх и более оставляют сильные фишки."/>
      <text id="hint_7" text="Чем длиннее каскад, тем больше очков."/>
      <text id="hint_8" text="Лёд: соберите фишку один раз, чтобы освободить её."/>
      <text id="hint_9" text="Камень не собирается; убирайте фишки вокруг него."/>
      <text id="hint_10" text="Прочную фишку нужно собрать дважды."/>
      <text id="hint_11" text="Ходов не осталось: поле раздаётся заново."/>
      <text id="hint_12" text="Здесь можно купить товары за собранные монеты."/>
      <text id="hint_13" text="Улучшение делает ваши бомбы сильнее."/>
      <text id="hint_14" text="Поставьте тотем в ячейку, чтобы взять его в игру."/>
      <text id="hint_15" text="Бонусы помогают на каждом уровне."/>
      <text id="hint_16" text="В каждой ячейке помещается один тотем."/>
      <text id="hint_17" text="Выйдите из лавки, чтобы начать уровень."/>
      <text id="hint_19" text="Закладки ведут к открытым уровням."/>
      <text id="hint_20" text="Наполните флакон маны, чтобы пробудить тотем."/>
      <text id="hint_21" text="В лавке появились новые товары."/>
      <text id="gold_bonus" text="Золотая медаль! Монеты ваши."/>
      <text id="silver_bonus" text="Серебряная медаль! Монеты ваши."/>
      <text id="bronze_bonus" text="Бронзовая медаль! Монеты ваши."/>
      <text id="no_bonus" text="На этот раз без новой медали."/>
      <text id="RESULT_YOUR_TIME" text="Ваше время"/>
      <text id="RESULT_LEVEL_SCORE" text="Очки уровня"/>
      <text id="RESULT_TIME_BONUS" text="Бонус за время"/>
      <text id="RESULT_MANA_BONUS" text="Бонус за ману"/>
      <text id="RESULT_COINS" text="Монеты"/>
      <text id="RESULT_BEST_SCORE" text="Лучший счёт"/>
      <text id="RESULT_BEST_TIME" text="Лучшее время"/>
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
