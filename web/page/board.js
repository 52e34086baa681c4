// The board on a guest's phone: one WebSocket to the caller, which sends the whole board as
// JSON on every change; reconnects by itself and says so while it cannot.
"use strict";

const words = document.getElementById("words").dataset;
const $ = (id) => document.getElementById(id);
const SilenceMs = 40000;   // the caller sends at least every 15 s
const NoticeMs = 5000;

let socket = null;
let retryMs = 500;
let silenceTimer = 0;
let noticeTimer = 0;
let lastNotice = -1;
let shownRange = 0;

function setStatus(text) {
  const status = $("status");
  status.textContent = text;
  status.className = text ? "" : "connected";
}

function drawPattern(cells) {
  const canvas = $("pattern");
  const context = canvas.getContext("2d");
  const size = canvas.width / 5;
  context.clearRect(0, 0, canvas.width, canvas.height);
  for (let k = 0; k < 25; ++k) {
    context.fillStyle = (cells >> k) & 1 ? "#ffca28" : "#2b3755";
    context.fillRect((k % 5) * size + 2, Math.floor(k / 5) * size + 2, size - 4, size - 4);
  }
}

function buildBoard(range) {
  const board = $("board");
  board.replaceChildren();
  for (let n = 1; n <= range; ++n) {
    const cell = document.createElement("span");
    cell.textContent = String(n);
    board.appendChild(cell);
  }
  board.style.setProperty("--rows", String(Math.ceil(range / 10)));
  shownRange = range;
}

function show(state) {
  if (state.range !== shownRange) buildBoard(state.range);
  const calls = state.calls;
  const called = new Set(calls);
  const last = calls.length ? calls[calls.length - 1] : 0;
  $("round").textContent = state.roundLabel;
  drawPattern(state.pattern);
  $("last").textContent = last ? String(last) : "–";
  $("last").className = last ? "called" : "";
  $("count").textContent = state.countText;
  const ribbon = $("ribbon");
  ribbon.replaceChildren(...calls.slice(-10).map((n) => {
    const item = document.createElement("li");
    item.textContent = String(n);
    return item;
  }));
  const cells = $("board").children;
  for (let n = 1; n <= cells.length; ++n) {
    cells[n - 1].className = (called.has(n) ? "called" : "") + (n === last ? " last" : "");
  }
  $("winners").textContent = state.winnersText;
  $("oneAway").textContent = state.oneAwayText || "";
  if (lastNotice >= 0 && state.noticeSeq !== lastNotice && state.notice) {
    const notice = $("notice");
    notice.textContent = state.notice;
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => { notice.hidden = true; }, NoticeMs);
  }
  lastNotice = state.noticeSeq;
}

function heard() {
  clearTimeout(silenceTimer);
  // A network that dropped without a word: give up on this connection and make another.
  silenceTimer = setTimeout(() => socket && socket.close(), SilenceMs);
}

function connect() {
  const scheme = location.protocol === "https:" ? "wss://" : "ws://";
  socket = new WebSocket(scheme + location.host + "/live");
  socket.onopen = () => { retryMs = 500; setStatus(""); heard(); };
  socket.onmessage = (event) => {
    heard();
    if (event.data.length < 2) return;  // the caller's "still here"
    try {
      show(JSON.parse(event.data));
    } catch (error) {
      // A board that cannot be read is not shown; the next one will be.
    }
  };
  socket.onclose = () => {
    clearTimeout(silenceTimer);
    socket = null;
    setStatus(words.lost);
    setTimeout(connect, retryMs);
    retryMs = Math.min(retryMs * 2, 5000);
  };
  socket.onerror = () => socket && socket.close();
}

setStatus(words.connecting);
$("last").textContent = "–";
$("count").textContent = words.noCall;
connect();
