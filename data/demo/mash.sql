-- Demonstration database of the exam station (SQLite): the depot's drivers and an empty
-- results table. Dates are stored as text 'YYYY-MM-DD', yes/no as 0 or 1.
-- Make it with: sqlite3 mash.sqlite < mash.sql
BEGIN TRANSACTION;

CREATE TABLE "Работники цеха эксплуатации" (
    "Таб №" INTEGER PRIMARY KEY,
    "Фамилия" TEXT NOT NULL,
    "Имя Отчество" TEXT NOT NULL
);

-- Personnel numbers below 5000 are not offered as examinees.
INSERT INTO "Работники цеха эксплуатации" ("Таб №", "Фамилия", "Имя Отчество") VALUES
    (1207, 'Зарубин', 'Антон Савельевич'),
    (3318, 'Ковригин', 'Пётр Ильич'),
    (4999, 'Лапшин', 'Родион Матвеевич'),
    (5000, 'Белозёров', 'Игнат Фомич'),
    (5012, 'Огурцов', 'Семён Захарович'),
    (5127, 'Ёлкин', 'Тимофей Аркадьевич'),
    (5203, 'Рябинин', 'Глеб Олегович'),
    (5340, 'Шестаков', 'Ефим Данилович'),
    (5418, 'Уварцев', 'Леонид Григорьевич'),
    (5562, 'Дроздецкий', 'Артём Валерьевич'),
    (5609, 'Корнюшин', 'Станислав Юрьевич'),
    (5771, 'Агафонцев', 'Макар Степанович'),
    (5835, 'Вешняков', 'Филипп Романович'),
    (6024, 'Тулупов', 'Егор Никитич'),
    (6190, 'Медовиков', 'Ярослав Петрович');

-- The station appends one row per wrong answer of a ticket run (one row without "Вопрос"
-- when there were none).
CREATE TABLE "Результаты тестирования" (
    "Код" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Таб N" INTEGER,
    "Дата" DATE,
    "Билет" INTEGER,
    "Сдал" BOOLEAN,
    "Тип" INTEGER,
    "Вопрос" TEXT
);

COMMIT;
